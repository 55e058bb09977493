// Particle emitters: auto-remove after the last particle dies, plist loading
// (radius emitter, missing texture, inline gzip'd texture, broken data), the
// explosion preset, and seeded runs repeating exactly.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleExamples.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Texture2D.h"
#include "test_widgets_support.h"

using namespace engine;

namespace {

// Runs particle emitters frame by frame in a small test world and checks their timing, settings,
// lifetime and drawn quads. Each test makes its own world and puts emitters into its scene, where
// advancing the world moves them on and draws them. Emitters come from code, from plist fixtures
// or from the explosion preset. Times in seconds are checked as frame counts at 60 frames a
// second. An emitter that removes itself may be freed at once, so a test either stops using it
// then or retains it beforehand.
std::string fixture(const char* name) { return std::string(BA_TEST_FIXTURES "/engine/") + name; }

// Summing over the batches makes the count independent of how the renderer groups its draws.
size_t drawnQuads(NullRenderer& r) {
    size_t n = 0;
    for (const auto& b : r.getBatches()) n += b.quads.size();
    return n;
}

}  // namespace

TEST(WidgetsParticles, AutoRemoveWaitsForTheLastParticle) {
    widgets_test::World world;
    ParticleSystem::createWithTotalParticles(1);  // warms the texture cache's shared dot
    // One frame lets the unused warm-up emitter go, so the live count taken next holds only what
    // should outlast the test.
    world.frames(1);
    long before = Ref::liveCount();
    // The emitter gets a parent of its own, so a child count of zero can only mean that it has
    // removed itself.
    Node* parent = Node::create();
    world.scene()->addChild(parent);

    ParticleSystem* ps = ParticleSystem::createWithTotalParticles(30);
    ASSERT_NE(ps, nullptr);
    ps->setDuration(0.2f);
    // At this rate 0.2 s yields about 6 particles, far below the limit of 30, so the duration ends
    // the emission and not a full pool.
    ps->setEmissionRate(30.f);  // one every two frames while it emits
    ps->setLife(0.1f);
    // Without variance every particle lives exactly 0.1 s, or 6 frames, which the tight bounds
    // below rely on.
    ps->setLifeVar(0.f);
    ps->setStartSize(4.f);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps);

    int lastAliveFrame = -1, removedFrame = -1, stoppedFrame = -1;
    for (int frame = 1; frame <= 60 && removedFrame < 0; ++frame) {
        world.frames(1);
        // This check comes before any use of ps: the test holds no reference, so once the parent
        // has let it go the pointer may be dangling.
        if (parent->getChildrenCount() == 0) {
            removedFrame = frame;
            break;
        }
        if (!ps->isActive() && stoppedFrame < 0) stoppedFrame = frame;
        if (ps->getParticleCount() > 0) lastAliveFrame = frame;
    }
    ASSERT_GT(stoppedFrame, 0) << "emission never stopped";
    ASSERT_GT(removedFrame, 0) << "never removed itself";
    // Emission ends after 0.2 s (frame 12 or 13) and the last particle lives
    // 0.1 s more: removed on the very frame it dies, not before.
    EXPECT_GE(stoppedFrame, 12);
    EXPECT_LE(stoppedFrame, 13);
    // The removal frame leaves the loop before lastAliveFrame is updated, so removal on the frame
    // of the last death shows up as exactly one more.
    EXPECT_EQ(removedFrame, lastAliveFrame + 1);
    EXPECT_GE(removedFrame, stoppedFrame);
    // Six frames of life for a particle born at the very end, plus one for rounding in the summed
    // frame times.
    EXPECT_LE(removedFrame, stoppedFrame + 7);

    parent->removeFromParent();
    // The extra frame lets pending releases happen before the live objects are counted again.
    world.frames(1);
    EXPECT_EQ(Ref::liveCount(), before) << "the removed emitter was not freed";
}

TEST(WidgetsParticles, WithoutAutoRemoveTheNodeStays) {
    widgets_test::World world;
    ParticleSystem* ps = ParticleSystem::createWithTotalParticles(5);
    ps->setDuration(0.05f);
    ps->setEmissionRate(100.f);
    ps->setLife(0.05f);
    world.scene()->addChild(ps);
    // Half a second, well past the 0.05 s of emission and the short life of the last particles.
    world.frames(30);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), world.scene());
    ps->resetSystem();
    world.frames(1);
    EXPECT_TRUE(ps->isActive());
    // At 100 particles a second one frame is worth about 1.67, so a restarted emitter has at least
    // one after a single frame.
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST(WidgetsParticles, PlistWithMissingTextureLoadsAndRuns) {
    widgets_test::World world;
    // Capturing starts before the emitter is created because the missing texture is reported
    // during loading.
    LogCapture logs;
    ParticleSystem* ps = ParticleSystem::create(fixture("particle.plist"));
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(logs.contains("no_such_particle.png")) << "the missing texture is reported";
    ASSERT_NE(ps->getTexture(), nullptr) << "falls back to the built-in dot";

    EXPECT_EQ(ps->getTotalParticles(), 20u);
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(ps->getAngle(), 90.f);
    EXPECT_FLOAT_EQ(ps->getAngleVar(), 30.f);
    EXPECT_FLOAT_EQ(ps->getLife(), 0.4f);
    EXPECT_FLOAT_EQ(ps->getLifeVar(), 0.1f);
    EXPECT_FLOAT_EQ(ps->getStartSize(), 12.f);
    EXPECT_FLOAT_EQ(ps->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_FLOAT_EQ(ps->getStartRadius(), 80.f);
    EXPECT_FLOAT_EQ(ps->getEndRadius(), 10.f);
    EXPECT_FLOAT_EQ(ps->getRotatePerSecond(), 180.f);
    EXPECT_FLOAT_EQ(ps->getStartColor().g, 0.6f);
    EXPECT_FLOAT_EQ(ps->getStartColorVar().b, 0.1f);
    EXPECT_FLOAT_EQ(ps->getEndColor().r, 0.25f);
    EXPECT_TRUE(ps->isBlendAdditive());
    EXPECT_EQ(ps->getPosition(), Vec2(100.f, 200.f));
    EXPECT_EQ(ps->getPosVar(), Vec2(5.f, 0.f));
    // The rate is derived from the total and the life: 20 / 0.4 = 50 a second, enough to keep the
    // pool full once the first particles begin to die.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 20.f / 0.4f);

    // Radius emitter: particles start on the outer circle and close in on the inner one.
    world.scene()->addChild(ps);
    world.frames(3);
    // Three frames at 50 a second are worth 2.5 particles. The check keeps the loop below from
    // passing with nothing to look at.
    ASSERT_GT(ps->getParticleCount(), 0u);
    for (unsigned int i = 0; i < ps->getParticleCount(); ++i) {
        float r = ps->getParticles()[i].radius;
        EXPECT_LE(r, 80.f);
        EXPECT_GE(r, 10.f);
    }
    EXPECT_EQ(drawnQuads(world.renderer()), ps->getParticleCount());
}

TEST(WidgetsParticles, InlineTextureAndBrokenFiles) {
    widgets_test::World world;
    {
        ParticleSystem* ps = ParticleSystem::create(fixture("particle_inline.plist"));
        ASSERT_NE(ps, nullptr);
        ASSERT_NE(ps->getTexture(), nullptr);
        // A non-null texture could also be the built-in dot, so the size is what proves that the
        // embedded picture was decoded.
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), 8) << "the gzip'd PNG inside the plist";
        EXPECT_EQ(ps->getTexture()->getPixelsHigh(), 4);
        EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
        EXPECT_EQ(ps->getGravity(), Vec2(0.f, -100.f));
    }
    // A bad inline texture costs only the picture and the emitter is still created, while an
    // unreadable plist gives no emitter at all.
    struct Case { const char* file; bool created; const char* logged; } cases[] = {
        {"particle_broken_inline.plist", true, "broken inline texture"},
        {"no_such_effect.plist", false, "no_such_effect.plist"},
        {"../levels", false, "levels"},  // a directory, not a plist
    };
    for (const Case& c : cases) {
        // Each case has its own capture, so a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture logs;
        ParticleSystem* ps = ParticleSystem::create(fixture(c.file));
        EXPECT_EQ(ps != nullptr, c.created) << c.file;
        EXPECT_TRUE(logs.contains(c.logged)) << c.file;
        if (ps) {
            EXPECT_NE(ps->getTexture(), nullptr) << c.file;
            world.scene()->addChild(ps);
        }
    }
    world.frames(5);  // the survivors run without trouble
}

TEST(WidgetsParticles, ExplosionPresetBurstsAndFinishes) {
    widgets_test::World world;
    // The ice-splinter settings the game lays over the preset.
    auto make = [&]() {
        ParticleExplosion* p = ParticleExplosion::create();
        p->setTotalParticles(10);
        p->setStartSize(10.f);
        p->setEndSize(30.f);
        p->setLife(0.3f);
        p->setLifeVar(0.1f);
        p->setSpeed(200.f);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(270.f, 480.f);
        return p;
    };
    // Both runs seed before calling make(), so random numbers drawn during creation would repeat
    // as well.
    engine::srand(42);
    ParticleExplosion* ps = make();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.1f);
    world.scene()->addChild(ps);
    ps->retain();  // watched after it removes itself
    world.frames(1);
    EXPECT_EQ(ps->getParticleCount(), 10u) << "the whole burst leaves in the first frame";
    // Positions are copied out, since the emitter and its particles are released before the second
    // run is compared.
    std::vector<Vec2> firstRun;
    for (unsigned int i = 0; i < 10; ++i) firstRun.push_back(ps->getParticles()[i].pos);

    int frames = 1;
    // The limit of 120 frames turns an emitter that never finishes into a failed check instead of
    // an endless loop.
    while (ps->getParent() && frames < 120) {
        world.frames(1);
        ++frames;
    }
    EXPECT_EQ(ps->getParent(), nullptr) << "finished and removed itself";
    EXPECT_FALSE(ps->isActive());
    // The whole burst leaves in the first frame and lives at most 0.4 s, about 24 frames, so 30
    // leaves some room.
    EXPECT_LE(frames, 30) << "life 0.3 +- 0.1 s ends within half a second";
    ps->release();

    // The same seed gives the same burst.
    engine::srand(42);
    ParticleExplosion* again = make();
    world.scene()->addChild(again);
    world.frames(1);
    ASSERT_EQ(again->getParticleCount(), 10u);
    for (unsigned int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(again->getParticles()[i].pos.x, firstRun[i].x);
        EXPECT_FLOAT_EQ(again->getParticles()[i].pos.y, firstRun[i].y);
    }
}

TEST(WidgetsParticles, FreeParticlesStayBehindAMovingEmitter) {
    widgets_test::World world;
    struct Case { ParticleSystem::PositionType type; float expectedShift; } cases[] = {
        {ParticleSystem::PositionType::FREE, 0.f},
        {ParticleSystem::PositionType::GROUPED, 100.f},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = ParticleSystem::createWithTotalParticles(1);
        // About 16 particles are due in the first frame, so the single slot is filled at once.
        ps->setEmissionRate(1000.f);
        // The long life keeps the same particle alive over both measured frames.
        ps->setLife(10.f);
        ps->setStartSize(2.f);
        // A size that changed with age would move the quad's left edge and be mistaken for a
        // shift.
        ps->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        ps->setPositionType(c.type);
        ps->setPosition(100.f, 100.f);
        world.scene()->addChild(ps);
        world.frames(1);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        float before = world.renderer().getBatches().back().quads[0].bl.x;
        ps->setPosition(200.f, 100.f);
        world.frames(1);
        float after = world.renderer().getBatches().back().quads[0].bl.x;
        // The emitter moved 100 to the right: a free particle stays where it was, a grouped one is
        // carried along by the full 100.
        EXPECT_NEAR(after - before, c.expectedShift, 1e-3f);
        // Removed so that the next case's last batch holds its own particle and not this one's.
        ps->removeFromParent();
    }
}
