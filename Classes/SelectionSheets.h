// The sprite sheets story and level selection draw from, for a run that opens
// one of them without coming through the logo scene.
#pragma once

// Loads "source/Start_Source.plist" (the back button) and "source/Level_Source.plist"
// (backdrop, sky, page dots, story pictures, level buttons, digits and stars).
// A sheet already loaded costs nothing.
void loadSelectionSheets();
