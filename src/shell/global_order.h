// Every long-lived object of the program is made before main in one fixed order and destroyed in
// the reverse order at exit; nothing is made lazily, so all code finds them made. Each subsystem
// defines its own objects in its global_objects.cpp, and this table is the one place that fixes the
// order across those files: the objects of a lower rank are made first, and within one file the
// objects of one rank are made in the order they are defined there.
//
// A rank also puts its objects before every object of static storage that has none (such as the
// registries some of these objects enter), so those that have no rank of their own but are used
// by the ranked objects' constructors or destructors get the first rank.
#pragma once

#define GLOBAL_RANK(rank) __attribute__((init_priority(rank)))

enum eGlobalRank {
  kRankRegistries = 101,  // containers the ranked objects enter and leave (fonts, surfaces)
  kRankMainWindow,        // the main window object and the records of Window.dat and Boot.dat
  kRankThreadsAndInput,   // shell: the four threads, the menu cursor, the input list
  kRankSurfacesAndFonts,  // draw: the surface lists, the standard surfaces, the fonts
  kRankSoundAndMusic,     // shell: the sound tables and the music manager
  kRankProjectData,       // records: common palette, system data, database, frame tables
  kRankEffectStates,      // stage: the effect-state templates
  kRankProgress,          // records: replays, stages, world map, save records, options
  kRankSlots,             // front end: the story slot list
  kRankRankings,          // records: the ranking book, made last and destroyed first
};
