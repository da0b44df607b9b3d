// Where the program's own files live: beside the program when its folder is writable by the
// user, otherwise in the user's config folder, under the same file names. One rule for the
// settings file, the run log and the log's on-switch alike.
#pragma once

#include <string>

namespace support {

// Chooses the folder once per process (called by the entry; tests call it with temp paths).
// An empty user config folder means the user has none (no home folder): when the program's
// folder is not writable either, there is no folder, and this says so once on stderr.
void SetProgramFiles(const std::string& program_file, const std::string& user_config_folder);
// <folder>/<program file name>.CFG, or "" without a folder
std::string SettingsFile();
// <folder>/<program file name>_Ablauf.txt, or "" without a folder
std::string RunLogFile();

}  // namespace support
