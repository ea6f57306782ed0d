#pragma once

#include <functional>
#include <string>

// The steps of a single-map install, each as the percent that InstallBSP
// reports: 0 before anything is written, then 30 to 95 as the map is copied
// and recorded, and 100 at the end. A false answer to 0 stops the install
// with nothing written (COR_CANCELLED); later answers are not asked for,
// since the copy and the records are one short step.
using MapInstallSteps = std::function<bool(int percent)>;

// InstallBSP reporting its steps to steps. 0 when the map arrived, -1
// otherwise, with the cause kept for CorLastStatus (COR_NO_SUCH_FILE,
// COR_UNKNOWN_USER, COR_GAME_NOT_INSTALLED, COR_NAME_TAKEN,
// COR_PATH_TOO_LONG, COR_NOT_WRITTEN); installedName receives the name the
// install is recorded under (the map's file name without ".bsp").
int InstallMapWithSteps(const char* bspPath, const char* userName, const char* gameName,
                        const MapInstallSteps& steps, std::string& installedName);
