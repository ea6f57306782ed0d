#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

// Readers of a map file's own bytes (a .bsp of a download): its header, which
// tells the engine it was compiled for, and its entity lump, which names the
// entities placed in it. Both take bytes of outside files, so they read only
// within what they are given and stop at the first thing that does not fit.

enum eMAP_FORMAT {
    eMAP_UNKNOWN, // too short, or a header of neither engine
    eMAP_GOLDSRC, // BSP version 30
    eMAP_SOURCE   // "VBSP" and a version
};

struct MapHeader {
    eMAP_FORMAT format = eMAP_UNKNOWN;
    int version = 0;
    // Where the entity lump lies in the file, as the header says; checked
    // against the file's size by EntityLumpFits.
    uint32_t entityOffset = 0;
    uint32_t entityLength = 0;
};

// Bytes a header needs at most: Source's 64 lumps; GoldSrc's is shorter.
constexpr size_t kMapHeaderBytes = 1036;

// The header at the start of a map file (the first bytes of it, up to
// kMapHeaderBytes).
MapHeader ReadMapHeader(std::string_view start);
// True when the header's entity lump lies wholly inside a file of that size.
bool EntityLumpFits(const MapHeader& header, uint64_t fileSize);

// What an entity lump names: the class of each entity ("info_player_start")
// once each, in their order, and the map's title (the world's "message").
struct MapEntities {
    std::vector<std::string> classNames;
    std::string title;
    // False when the lump ended inside an entity or held something else than
    // entities; what came before is kept.
    bool complete = false;
};

// Class names kept at most: a hostile lump cannot grow the result further.
constexpr size_t kMaxEntityClasses = 512;

MapEntities ReadEntityLump(std::string_view lump);
