// The gameinfo.txt and liblist.gam readers on arbitrary text: what they
// return stands in the text, and a text without the key gives nothing.
#include "FuzzInput.h"
#include "ModDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = InputText(data, size);
    const int appId = SteamAppIdOfGameInfo(text);
    FUZZ_CHECK(appId >= 0 && appId <= 99999999);
    if (appId > 0)
        FUZZ_CHECK(ContainsIgnoringAsciiCase(text, "steamappid") &&
                   text.find(std::to_string(appId)) != std::string::npos);
    const std::string gameDll = GameDllOfLiblist(text);
    FUZZ_CHECK(gameDll.size() <= 260 && text.find(gameDll) != std::string::npos);
    if (!ContainsIgnoringAsciiCase(text, "gamedll"))
        FUZZ_CHECK(gameDll.empty());
    return 0;
}
