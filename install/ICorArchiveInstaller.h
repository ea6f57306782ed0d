#pragma once

#include <string>

#include "corworks.h"

class Cor7zArchive;
class InstallReport;

// One installation of one archive: configured through the setters, then run
// once by Install.
class ICorArchiveInstaller {
public:
    virtual ~ICorArchiveInstaller() = default;
    // @return 0 installed; -1 refused before anything was placed or recorded;
    //         COR_CANCELLED when the report was asked to stop; otherwise the
    //         status of the step that failed.
    virtual int Install() = 0;
    // Not owned: the archive belongs to the install call.
    virtual void SetArchive(Cor7zArchive* archive) = 0;
    // Not owned: the report belongs to the install call, which may have
    // reported the listing to it already.
    virtual void SetReport(InstallReport* report) = 0;
    virtual void SetUserName(const std::string& userName) = 0;
    virtual void SetPassword(const std::string& password) = 0;
};
