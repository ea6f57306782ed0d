#pragma once

#include <string>
#include <vector>

// Reads a PAK file back as the engines do, independently of the packer:
// header, directory, and each file's bytes at its offset.
struct PakMember {
    std::string name;
    std::string bytes;
};

// The members in directory order; false (with why) when the file is missing
// or any part of it does not hold together.
bool ReadPakMembers(const std::string& pakPath, std::vector<PakMember>& members, std::string& why);
