/*
 * Turns an install manifest into line-based text and back, and composes and splits installation
 * ids. Reading checks the header, then hands each non-empty line to a parser that splits off
 * fields at single spaces and takes the remainder as the path, and finally checks that the whole
 * fits together. Writing and reading share the header and the state names, so a change to the
 * format has to be made on both sides.
 */
#include "InstallManifest.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "LineList.h"

namespace {

const char kHeader[] = "corworks install manifest 2";
const char kFirstHeader[] = "corworks install manifest 1";

// ParseState tries only these states, so a new state must be added here before a manifest holding
// it can be read.
const InstallState kStates[] = {InstallState::kPlanned, InstallState::kPlaced, InstallState::kFinished};

// The next space-separated field of line from at; false at the end.
bool NextField(const std::string& line, size_t& at, std::string& field)
{
    if (at >= line.size())
        return false;
    const size_t space = line.find(' ', at);
    field = line.substr(at, space == std::string::npos ? std::string::npos : space - at);
    // Steps over one space only: two spaces in a row make the next field empty, which is reported
    // as false.
    at = space == std::string::npos ? line.size() : space + 1;
    return !field.empty();
}

bool ParseNumber(const std::string& text, unsigned long long& number)
{
    // strtoull would also accept leading blanks, a sign or trailing text, so everything but digits
    // is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull reports a number out of range through errno but does not reset it, so an older
    // error would otherwise count as this one's.
    errno = 0;
    number = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

// Eight hexadecimal digits, or "-" for a file without a CRC.
bool ParseCrc(const std::string& text, ManifestFile& file)
{
    if (text == "-")
        return true;
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // Eight hexadecimal digits fit 32 bits exactly, so the cast loses nothing.
    file.crc = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    file.hasCrc = true;
    return true;
}

std::string CrcText(const ManifestFile& file)
{
    if (!file.hasCrc)
        return "-";
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(file.crc));
    return text;
}

bool ParseState(const std::string& text, InstallState& state)
{
    for (const InstallState known : kStates)
        if (text == InstallStateName(known)) {
            state = known;
            return true;
        }
    return false;
}

// seenState tells a second state line, which no manifest holds.
bool ParseLine(const std::string& line, bool& seenState, InstallManifest& manifest)
{
    size_t at = 0;
    std::string kind;
    if (!NextField(line, at, kind))
        return false;
    // The remainder is taken uncut, so ids and folder paths keep their spaces.
    const std::string rest = line.substr(at);
    // A second id line fails this condition and those below, and so makes the manifest invalid;
    // the target line works the same way.
    if (kind == "id" && manifest.id.empty() && !rest.empty()) {
        manifest.id = rest;
        return true;
    }
    if (kind == "target" && manifest.target.empty() && !rest.empty()) {
        manifest.target = rest;
        return true;
    }
    if (kind == "state" && !seenState) {
        seenState = true;
        return ParseState(rest, manifest.state);
    }
    if (kind == "folder" && !rest.empty()) {
        manifest.createdFolders.push_back(rest);
        return true;
    }
    std::string size;
    std::string time;
    std::string crc;
    ManifestFile file;
    file.generated = kind == "generated";
    // The order of the calls is the order of the fields, each moving the position on. "file 120 5
    // - C:\a b.txt" gives size 120, time 5, no CRC and, as the rest, the path "C:\a b.txt"; a line
    // that ends after the CRC is refused.
    if ((kind != "file" && !file.generated) || !NextField(line, at, size) || !NextField(line, at, time) ||
        !NextField(line, at, crc) || !ParseNumber(size, file.size) || !ParseNumber(time, file.writeTime) ||
        !ParseCrc(crc, file) || at >= line.size())
        return false;
    file.path = line.substr(at);
    manifest.files.push_back(std::move(file));
    return true;
}

} // namespace

std::string ManifestText(const InstallManifest& manifest)
{
    std::string text = std::string(kHeader) + "\nid " + manifest.id + "\nstate " + InstallStateName(manifest.state) +
                       "\ntarget " + manifest.target + "\n";
    for (const std::string& folder : manifest.createdFolders)
        text += "folder " + folder + "\n";
    for (const ManifestFile& file : manifest.files)
        text += (file.generated ? "generated " : "file ") + std::to_string(file.size) + " " +
                std::to_string(file.writeTime) + " " + CrcText(file) + " " + file.path + "\n";
    return text;
}

bool ParseManifest(const std::string& text, InstallManifest& out)
{
    // Parsing appends to the lists and takes a filled id or target for a duplicate, so it has to
    // start from an empty manifest.
    out = InstallManifest();
    const std::vector<std::string> lines = LinesOfText(text);
    const bool firstLayout = !lines.empty() && lines.front() == kFirstHeader;
    bool parsed = !lines.empty() && (lines.front() == kHeader || firstLayout);
    bool seenState = false;
    for (size_t line = 1; parsed && line < lines.size(); ++line)
        parsed = lines[line].empty() || ParseLine(lines[line], seenState, out);
    if (firstLayout)
        out.state = InstallState::kFinished;
    // The last test ties the state line to the layout: the second layout must have one and the
    // first must not, so equal values mean a mismatch.
    if (!parsed || out.id.empty() || out.target.empty() || seenState == firstLayout) {
        out = InstallManifest();
        return false;
    }
    return true;
}

const char* InstallStateName(InstallState state)
{
    switch (state) {
    case InstallState::kPlanned:
        return "planned";
    case InstallState::kPlaced:
        return "placed";
    case InstallState::kFinished:
        // Leaves the switch for the shared return, which also gives a value outside the
        // enumeration a name.
        break;
    }
    return "finished";
}

std::string InstalledNameOfId(const std::string& id)
{
    // The name lies between the first two slashes: in "user/mod/17/5" they are at 4 and 8, which
    // gives the three characters from 5, "mod". With fewer than two slashes the result is empty.
    // The user part must hold no slash itself.
    const size_t first = id.find('/');
    const size_t second = first == std::string::npos ? first : id.find('/', first + 1);
    return second == std::string::npos ? "" : id.substr(first + 1, second - first - 1);
}

std::string NewInstallationId(const std::string& user, const std::string& installedName)
{
    // The clock tells installs apart over time, the random part installs
    // of the same moment in other processes.
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    std::random_device random;
    return user + "/" + installedName + "/" + std::to_string(now) + "/" + std::to_string(random());
}
