// The manifest reader. Input: the bytes of a manifest file. A manifest it
// takes is written back to text that reads as the same manifest; one it
// refuses leaves nothing behind.
#include "FuzzInput.h"
#include "InstallManifest.h"

namespace {

bool SameManifest(const InstallManifest& a, const InstallManifest& b)
{
    if (a.id != b.id || a.state != b.state || a.target != b.target || a.createdFolders != b.createdFolders || a.files.size() != b.files.size())
        return false;
    for (size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].path != b.files[i].path || a.files[i].size != b.files[i].size ||
            a.files[i].writeTime != b.files[i].writeTime || a.files[i].hasCrc != b.files[i].hasCrc ||
            a.files[i].crc != b.files[i].crc || a.files[i].generated != b.files[i].generated)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallManifest manifest;
    if (!ParseManifest(InputText(data, size), manifest)) {
        FUZZ_CHECK(manifest.id.empty() && manifest.target.empty() && manifest.files.empty() &&
                   manifest.createdFolders.empty());
        return 0;
    }
    InstallManifest again;
    FUZZ_CHECK(ParseManifest(ManifestText(manifest), again));
    FUZZ_CHECK(SameManifest(manifest, again));
    InstalledNameOfId(manifest.id);
    return 0;
}
