#pragma once

// Makes folder\cfg and an empty folder\cfg\valve.rc in it unless that file
// exists; an existing start-up script keeps its content and dates.
void CreateValveRCInFolder(const char* folder);
