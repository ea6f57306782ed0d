#pragma once

#include <string>

// Takes an owned string from the library and releases it; "<null>" stands
// for a null result, so that tests can compare both in one expectation.
std::string TakeText(char* text);

// What text mode stores for a text holding line feeds: CR LF for each.
std::string WithCrLf(const std::string& text);

// ASCII lower case, for paths that Windows compares without regard to case.
std::string Lower(std::string text);
