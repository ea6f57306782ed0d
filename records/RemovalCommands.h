#pragma once

// The deletions of uninstalling and clean-up: "cmd /c" lines whose outcome
// is not observed.

// "cmd /c del /F /Q "<file>"", waited for only with wait. Without /S: with
// it, del would also delete every file of that name in every folder below. A
// path that names a folder is left alone, since del would empty that folder.
// @return false when nothing was run for that reason or a null file.
bool RunFileDeletion(const char* file, bool wait);

// "cmd /c rmdir /Q /S "<folder>"", not waited for.
void StartFolderRemoval(const char* folder);
