// The title screen's line about saved data kept aside: white on a dark band
// along the bottom edge, below every button, fading out after a few seconds.
#include "KeptFilesNote.h"
#include "engine/ActionInterval.h"
#include "engine/KeptCopies.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"

using namespace engine;

bool addKeptFilesNote(Node* title) {
    if (!title || keptFileCount() == 0 || keptFilesTold()) return false;
    setKeptFilesTold();
    LayerColor* band = LayerColor::create(Color4B(0, 0, 0, 150), 540.f, 28.f);
    band->setPosition(0.f, 0.f);
    band->setCascadeColorEnabled(false);  // the line stays white on the black band
    band->setCascadeOpacityEnabled(true);
    LabelTTF* line = LabelTTF::create("Some saved data could not be read: it was kept aside.", "Arial", 18);
    if (line) {
        line->setPosition(270.f, 14.f);
        band->addChild(line);
    }
    title->addChild(band, 20, kTagKeptFilesNote);
    band->runAction(Sequence::create({DelayTime::create(6.f), FadeOut::create(1.f)}));
    log("title: the player was told that saved data was kept aside");
    return true;
}
