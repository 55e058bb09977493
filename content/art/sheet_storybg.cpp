// Sheet "game/Game_StoryBackGround": the six full-screen story backdrops of the gameplay scene.
#include "Scenery.h"

namespace art {

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("game/Game_StoryBackGround");
    for (int story = 1; story <= 6; ++story)
        s.add("gamebg_story" + std::to_string(story) + ".png", 540, 960,
              [story](cairo_t* cr, double w, double h) { drawStoryBackground(cr, story, w, h); });
}

}  // namespace art
