/*
 * Finds a user's installation by name, loads its records and looks up maps in them.
 * FindCallInstallation must fill the CallInstallation first, as FindCallMap and the methods only
 * read the records it holds.
 */
#include "CallInstallation.h"

#include "CallUser.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "PathRules.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

std::vector<const RecordText*> CallInstallation::MapRecords() const
{
    std::vector<const RecordText*> maps;
    // Record 0 is the installation's folder, so maps start at 1, and one record or none gives an
    // empty result. The pointers lead into records and hold only while that vector is unchanged.
    for (size_t record = 1; record < records.size(); ++record)
        maps.push_back(&records[record]);
    return maps;
}

AnsiText CallInstallation::MapPathNamed(const AnsiText& mapName) const
{
    for (const RecordText* record : MapRecords())
        if (NamesMap(record->Path(), mapName.Text()))
            return AnsiText(record->Path());
    return AnsiText();
}

int FindCallInstallation(const char* utf8User, const char* utf8Installed, CallInstallation& found)
{
    if (!utf8Installed || !*utf8Installed)
        return COR_MISSING_ARGUMENT;
    if (!ArgumentToAnsi(utf8Installed, found.installed))
        return COR_NOT_IN_CODE_PAGE;
    const int userStatus = FindCallUser(utf8User, found.user);
    if (userStatus != COR_OK)
        return userStatus;
    // The length is tested first, so no records are looked up for a name too long for a path. Both
    // cases count as not installed.
    if (!FitsPathLength({found.installed.c_str()}) ||
        !ReadInstallationRecords(found.installed.Text(), found.user.Text(), found.records)) {
        SetStatusDetail(COR_NOT_INSTALLED, utf8Installed);
        return COR_NOT_INSTALLED;
    }
    return COR_OK;
}

int FindCallMap(const CallInstallation& installation, const char* utf8Map, AnsiText& path)
{
    if (!utf8Map || !*utf8Map)
        return COR_MISSING_ARGUMENT;
    AnsiText map;
    if (!ArgumentToAnsi(utf8Map, map))
        return COR_NOT_IN_CODE_PAGE;
    path = installation.MapPathNamed(map);
    if (path.empty()) {
        SetStatusDetail(COR_NO_SUCH_MAP, utf8Map);
        return COR_NO_SUCH_MAP;
    }
    return COR_OK;
}
