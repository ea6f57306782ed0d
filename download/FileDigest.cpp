/*
 * Hashes a file through Windows CNG in blocks of 1 MiB, so that a large file need not fit in
 * memory, and brings given digests into the same lower-case spelling, so that the two compare as
 * plain strings. Failures come back as an empty string, so a caller has to test for that before
 * comparing.
 */
#include "FileDigest.h"

#include <windows.h>
#include <bcrypt.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct AlgorithmCloser {
    void operator()(void* algorithm) const { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashCloser {
    void operator()(void* hash) const { BCryptDestroyHash(hash); }
};
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

std::string Hex(const unsigned char* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        // The high half goes first: 0xAF becomes "af".
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

} // namespace

std::string FileSha256(const std::string& path)
{
    const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (!file || !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return "";
    const std::unique_ptr<void, AlgorithmCloser> algorithm(opened);
    BCRYPT_HASH_HANDLE created = nullptr;
    if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.get(), &created, nullptr, 0, nullptr, 0, 0)))
        return "";
    // Declared after algorithm, so it is destroyed before the provider it came from is closed.
    const std::unique_ptr<void, HashCloser> hash(created);
    std::vector<unsigned char> block(1 << 20);
    size_t read;
    while ((read = std::fread(block.data(), 1, block.size(), file.get())) > 0)
        if (!BCRYPT_SUCCESS(BCryptHashData(hash.get(), block.data(), static_cast<ULONG>(read), 0)))
            return "";
    unsigned char digest[32];
    // fread returns 0 at the end of the file and on an error alike; without ferror a file read
    // halfway would get the digest of its first part.
    if (std::ferror(file.get()) || !BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest, sizeof digest, 0)))
        return "";
    return Hex(digest, sizeof digest);
}

std::string NormalisedSha256(const std::string& text)
{
    if (text.size() != 64)
        return "";
    std::string lowered;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return "";
        lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}
