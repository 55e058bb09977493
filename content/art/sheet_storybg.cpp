// Sheets "game/Game_StoryBackGround1" … "6": the six full-screen story backdrops
// of the gameplay scene, one sheet each, so that a level holds only its own.
#include "Scenery.h"

namespace art {

void registerJobs(Jobs& jobs) {
    for (int story = 1; story <= 6; ++story) {
        Sheet& s = jobs.sheet("game/Game_StoryBackGround" + std::to_string(story));
        s.add("gamebg_story" + std::to_string(story) + ".png", 540, 960,
              [story](cairo_t* cr, double w, double h) { drawStoryBackground(cr, story, w, h); });
    }
}

}  // namespace art
