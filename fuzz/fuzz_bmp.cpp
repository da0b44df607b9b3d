// The BMP reader on any bytes: it reads a picture or gives a reason, never both, and leaves
// the bitmap alone on failure. A picture it reads comes back with the same pixels from the
// file image we write of it, in memory and through a file on disk.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "canvas/bitmap.h"
#include "fuzz/fuzz_input.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("tunkel-fuzz-bmp-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  const canvas::Bitmap untouched(1, 1, 0x123456);
  canvas::Bitmap picture = untouched;
  std::string error;
  if (!canvas::DecodeBmp({data, size}, picture, &error)) {
    FUZZ_REQUIRE(!error.empty(), "a failed read gives no reason");
    FUZZ_REQUIRE(picture == untouched, "a failed read changed the bitmap");
    return 0;
  }
  FUZZ_REQUIRE(error.empty(), "a read picture comes with a reason: %s", error.c_str());
  FUZZ_REQUIRE(picture.Width() >= 1 && picture.Height() >= 1, "%d x %d", picture.Width(),
               picture.Height());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      FUZZ_REQUIRE((std::as_const(picture).Row(y)[x] >> 24) == 0, "pixel %d, %d has a top byte", x,
                   y);

  canvas::Bitmap back;
  FUZZ_REQUIRE(canvas::DecodeBmp(canvas::EncodeBmp(picture), back, &error), "%s", error.c_str());
  FUZZ_REQUIRE(back == picture, "the encoded picture reads back other pixels");

  const std::string file = folder.File("picture.bmp");
  FUZZ_REQUIRE(canvas::WriteBmp(file, picture, &error), "%s", error.c_str());
  canvas::Bitmap from_file;
  FUZZ_REQUIRE(canvas::ReadBmp(file, from_file, &error), "%s", error.c_str());
  FUZZ_REQUIRE(from_file == picture, "the written file reads back other pixels");
  return 0;
}
