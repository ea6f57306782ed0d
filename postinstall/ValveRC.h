#pragma once

// An existing start-up script keeps its content and dates.
void CreateValveRCInFolder(const char* folder);
