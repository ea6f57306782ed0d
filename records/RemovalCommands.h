#pragma once

// The deletions of uninstalling and clean-up: "cmd /c" lines started without
// waiting, whose outcome is not observed.

// "cmd /c del /F /Q "<file>"". Without /S: with it, del would also delete
// every file of that name in every folder below. A path that names a folder
// is left alone, since del would empty that folder.
// @return false when nothing was started for that reason or a null file.
bool StartFileDeletion(const char* file);

// "cmd /c rmdir /Q /S "<folder>"".
void StartFolderRemoval(const char* folder);
