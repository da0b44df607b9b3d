// Differing pixels per checkpoint between our canvas and the GDI for the fades that draw
// three-pixel-wide ellipse outlines, measured with Wine 8.0 (GDI deviations of the current
// rasteriser; see fades_conformance_test.cpp): the largest figure of two
// TUNKEL_FADE_MEASURE=1 runs. Cases not listed must match exactly.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// clang-format off
inline const std::vector<std::pair<std::string, std::vector<std::int64_t>>> kFadeBounds = {
    {"Fade07_Desktop1024x768", {2, 136, 248, 378, 506, 704, 726, 758, 848, 864, 866, 862, 764, 738, 706, 604, 566, 510, 416, 404, 330, 260, 236, 154, 84, 40, 0}},
    {"Fade07_White1023x767", {11, 133, 251, 387, 531, 663, 762, 739, 810, 860, 858, 888, 822, 744, 716, 618, 528, 500, 426, 364, 344, 262, 208, 156, 82, 42, 0}},
    {"Fade21_Desktop1024x768", {8, 151, 299, 472, 594, 768, 944, 1110, 1240, 1288, 1240, 1278, 1220, 1196, 1144, 1248, 1108, 1128, 740, 112, 0}},
    {"Fade21_White1023x767", {8, 153, 317, 469, 578, 778, 896, 1094, 1208, 1274, 1194, 1284, 1224, 1218, 1130, 1248, 1114, 1132, 688, 98, 0}},
    {"Fade21_Thumbnail", {0, 104, 112, 129, 129, 131, 155, 141, 157, 157, 181, 175, 167, 163, 173, 167, 165, 161, 159, 167, 147, 139, 99, 61, 53}},
    {"Fade21_TintedThumbnail", {0, 104, 112, 129, 129, 131, 155, 141, 157, 157, 181, 175, 167, 163, 173, 167, 165, 161, 159, 167, 147, 139, 99, 61, 53}},
};
// clang-format on
