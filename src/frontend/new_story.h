// Starting a new story: the progress record from scratch at the world map's start point.
#pragma once

// Resets the progress record, puts the protagonist on the map's start point with no world
// cleared, and gives the story's lives (unlimited when the project says so).
void NewStory();
