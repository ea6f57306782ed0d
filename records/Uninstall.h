#pragma once

// folder\subfolder\stem.extension, as a new char array; null when any
// argument is null. Names the files that a map brings along: its node graph
// (graphs, "ain") and its sound caches (soundcache, "cache" and "manifest").
char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension);
