// Lens flares: the templates with their counts, records, per-sprite settings and commands (and no
// script form); the objects that take the records, make their geometry and register; the quads
// buildFlare writes; the geometry with its occlusion quad; the database with its draw passes; and
// the "lensFlare" and "Object" commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplFx/LensFlare.h"
#include "Engine/WorldObjTemplFx/LensFlareTemplate.h"
#include "Engine/WorldObject/ObjectMemory.h"

using effect_test::EffectModule;
using korrin_test::runLine;
using namespace simple_world;

namespace {

// Checks lens flares from the template's settings down to the vertices that are drawn. A template
// first gets its counts, then initLensFlares() makes one record per sprite, and objects made
// afterwards point at those same records. An object with records owns a geometry and enters the
// global database gLensFlareDB, whose count is therefore compared with its value at the start of a
// test. The records are shared, so a change through the template or through one object is seen by
// the others. The capture member collects reports and output for the whole test.
class LensFlares : public EffectModule {
protected:
    // A new template made as a script makes it, left active.
    LensFlareTemplate* make(const std::string& name) {
        // The new template becomes the active one, so a test that makes a second template has to
        // switch back before it sends lines to the first.
        EXPECT_EQ(runLine("ObjectTemplate.create LensFlare " + name), name);
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<LensFlareTemplate*>(t->queryImplementation(CID_LensFlareTemplate)) : nullptr;
    }
    // A template with `flares` flares and `coronas` coronas whose records are made.
    LensFlareTemplate* made(const std::string& name, int flares, int coronas) {
        LensFlareTemplate* t = make(name);
        if (t == nullptr) return nullptr;
        // The counts must be set before initLensFlares(), which makes as many records as they say.
        t->setLensFlareCount(flares);
        t->setCoronaCount(coronas);
        t->initLensFlares();
        return t;
    }
    LensFlare* object(const LensFlareTemplate* t) { return world.createObject<LensFlare>(t); }
    // Corona names get a star, so one comparison shows the names, their order and where the flares
    // end.
    static std::vector<std::string> names(const LensFlareTemplate* t) {
        std::vector<std::string> all;
        for (const auto& f : t->getFlareParts()) all.push_back(f->m_name + (f->isCorona() ? "*" : ""));
        return all;
    }

    korrin_test::AssertCapture capture;  // after the world: the channels come here
};

// ---- Templates -------------------------------------------------------------------------------------

TEST_F(LensFlares, TemplateAnswersItsClassesAndSavesNothing) {
    LensFlareTemplate* t = make("glare");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClassID(), 38009u);
    // The ids must lead to the same address, since make() casts the returned void pointer
    // directly.
    for (uint32_t id : {38009u, 38014u, 37999u}) EXPECT_EQ(t->queryImplementation(id), static_cast<void*>(t)) << id;
    for (uint32_t id : {CID_LightTemplate, CID_EmitterTemplate, 38048u}) EXPECT_EQ(t->queryImplementation(id), nullptr);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("LensFlare"), 38009u);
    EXPECT_EQ(t->getNumFlares(), 0);
    EXPECT_EQ(t->getNumCoronas(), 0);
    EXPECT_EQ(t->getTotSprites(), 0);
    EXPECT_FALSE(t->getIsSun());
    EXPECT_TRUE(t->getEnable());
    EXPECT_FLOAT_EQ(t->getFlareScaleDistance(), 15.0f);
    EXPECT_TRUE(t->getFlareParts().empty());

    // Not even the simple object's lines: saving writes nothing and warns once.
    runLine("ObjectTemplate.setLensFlareCount 2");
    runLine("ObjectTemplate.initLensFlares");
    // The template has a count and records by now, yet the script stays empty and the answer is
    // false.
    EXPECT_EQ(scriptOf(t), "(false) ");
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Lensflare makescript not supported!");
}

// Each case: count calls in order, then the counts and whether the flare count was reported.
TEST_F(LensFlares, CountsAreTakenOnlyWhileUnset) {
    // The flare count is taken while it is 0, so a first value of -1 blocks the 4 after it. The
    // corona count is taken while it is below 1, so -1 and 0 both give way to the next value. The
    // limit report comes from the value passed in: 25 is stored and reported, 21 is reported
    // although the 3 stays, and 20 is still allowed.
    const struct {
        std::vector<int> flares, coronas;
        int numFlares, numCoronas;
        int reports;
    } cases[] = {
        {{25, 3}, {}, 25, 0, 1},
        {{-1, 4}, {-1, 4}, -1, 4, 0},
        {{3, 21}, {2, 0, 7}, 3, 2, 1},
        {{20}, {0, 5}, 20, 5, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // A count that has been taken cannot be set again, so each case needs a template of its
        // own.
        LensFlareTemplate* t = make("counts" + std::to_string(n++));
        ASSERT_NE(t, nullptr);
        // The capture lives as long as the test and its reports add up, so a case is judged by the
        // difference.
        const size_t before = capture.get().size();
        for (int v : c.flares) runLine("ObjectTemplate.setLensFlareCount " + std::to_string(v));
        for (int v : c.coronas) runLine("ObjectTemplate.setCoronaCount " + std::to_string(v));
        EXPECT_EQ(runLine("ObjectTemplate.getNumFlares"), std::to_string(c.numFlares));
        EXPECT_EQ(runLine("ObjectTemplate.getNumCoronas"), std::to_string(c.numCoronas));
        const auto& reports = capture.get();
        // ASSERT keeps reports.back() below from being read when the report is missing.
        ASSERT_EQ(reports.size() - before, size_t(c.reports));
        if (c.reports != 0) {
            EXPECT_EQ(reports.back().expression, "n<=20");
            EXPECT_EQ(reports.back().message, "Only 20 flares is allowed!!!!");
            EXPECT_EQ(reports.back().path, "Engine/WorldObjTemplFx/LensFlareTemplate");
        }
    }
}

// Follows one template through initLensFlares() before any count is set, with counts, and a second
// time.
TEST_F(LensFlares, InitMakesTheRecordsFlaresThenCoronas) {
    LensFlareTemplate* t = make("glare");
    ASSERT_NE(t, nullptr);
    // Before the records exist: no sprite changes, and two zero counts make nothing.
    runLine("ObjectTemplate.setFlareSize 5/5 0");
    runLine("ObjectTemplate.flareScaleDistance 40");
    runLine("ObjectTemplate.initLensFlares");
    // With both counts at 0 the call makes no records and leaves the distance at 40.
    EXPECT_EQ(runLine("ObjectTemplate.flareScaleDistance"), "40");
    EXPECT_EQ(runLine("ObjectTemplate.getTotSprites"), "0");
    EXPECT_TRUE(t->getFlareParts().empty());

    runLine("ObjectTemplate.setLensFlareCount 3");
    runLine("ObjectTemplate.setCoronaCount 2");
    runLine("ObjectTemplate.initLensFlares");
    // Making records puts the distance back to 15, so a script has to set it after
    // initLensFlares().
    EXPECT_EQ(runLine("ObjectTemplate.flareScaleDistance"), "15");
    EXPECT_EQ(runLine("ObjectTemplate.getTotSprites"), "5");
    // The numbering runs on through the coronas, so the first corona is number 3 here and not 0.
    EXPECT_EQ(names(t), (std::vector<std::string>{"flare0", "flare1", "flare2", "flare3*", "flare4*"}));
    const Flare* first = t->getFlarePart(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ConsoleType<Vec2>::format(first->m_size), "1/1");
    EXPECT_EQ(ConsoleType<Vec2>::format(first->m_size2), "1/1");
    EXPECT_EQ(ConsoleType<Vec4>::format(first->m_color), "255/255/255/255");
    EXPECT_EQ(ConsoleType<Vec4>::format(first->m_color2), "255/255/255/255");
    EXPECT_FLOAT_EQ(first->m_rot, 1.0f);
    EXPECT_FLOAT_EQ(first->m_fadeAngleFactor, 1.0f);
    // A record has no owner until an object is made from the template.
    EXPECT_EQ(first->m_owner, nullptr);
    runLine("ObjectTemplate.flareScaleDistance 40");
    EXPECT_EQ(runLine("ObjectTemplate.flareScaleDistance"), "40");

    // A second call appends a second set, named from 0 again; the total stays.
    runLine("ObjectTemplate.initLensFlares");
    EXPECT_EQ(names(t), (std::vector<std::string>{"flare0", "flare1", "flare2", "flare3*", "flare4*", "flare0",
                                                  "flare1", "flare2", "flare3*", "flare4*"}));
    // The list now holds ten records while the total still says 5, so the two must not be taken
    // for the same number.
    EXPECT_EQ(t->getTotSprites(), 5);
    EXPECT_EQ(capture.output(), "");
}

// Each case: a per-sprite line, the record position it changes (-1: none) and what that record
// then holds.
TEST_F(LensFlares, SpriteSettingsFindTheirRecordByIndex) {
    // A corona index counts from the first corona, so its record lies at the flare count plus the
    // index: corona 1 with 3 flares is position 4. Where the position is -1 the reader is null and
    // is not called, because the loop over positions starts at 0.
    const struct {
        const char* line;
        int position;
        std::string (*read)(const Flare&);
        const char* value;
    } cases[] = {
        {"setFlareSize 2/3 1", 1, [](const Flare& f) { return ConsoleType<Vec2>::format(f.m_size); }, "2/3"},
        {"setFlareSize2 4/5 2", 2, [](const Flare& f) { return ConsoleType<Vec2>::format(f.m_size2); }, "4/5"},
        {"setFlareRot 0.5 0", 0, [](const Flare& f) { return ConsoleType<float>::format(f.m_rot); }, "0.5"},
        {"setFlareColor 1/2/3/4 2", 2, [](const Flare& f) { return ConsoleType<Vec4>::format(f.m_color); }, "1/2/3/4"},
        {"setFlareColor2 5/6/7/8 0", 0, [](const Flare& f) { return ConsoleType<Vec4>::format(f.m_color2); },
         "5/6/7/8"},
        {"setFlareFadeAngleFactor 3 1", 1,
         [](const Flare& f) { return ConsoleType<float>::format(f.m_fadeAngleFactor); }, "3"},
        {"setCoronaSize 6/7 0", 3, [](const Flare& f) { return ConsoleType<Vec2>::format(f.m_size); }, "6/7"},
        {"setCoronaSize2 8/9 1", 4, [](const Flare& f) { return ConsoleType<Vec2>::format(f.m_size2); }, "8/9"},
        {"setCoronaRot 2 1", 4, [](const Flare& f) { return ConsoleType<float>::format(f.m_rot); }, "2"},
        {"setCoronaColor 255/200/100/255 1", 4, [](const Flare& f) { return ConsoleType<Vec4>::format(f.m_color); },
         "255/200/100/255"},
        {"setCoronaColor2 9/9/9/9 0", 3, [](const Flare& f) { return ConsoleType<Vec4>::format(f.m_color2); },
         "9/9/9/9"},
        {"setCoronaFadeAngleFactor 0.25 0", 3,
         [](const Flare& f) { return ConsoleType<float>::format(f.m_fadeAngleFactor); }, "0.25"},
        // Outside the flares or coronas: nothing changes.
        {"setFlareSize 2/3 3", -1, nullptr, nullptr},
        {"setFlareSize 2/3 -1", -1, nullptr, nullptr},
        {"setCoronaColor 1/1/1/1 2", -1, nullptr, nullptr},
        {"setCoronaRot 7 -1", -1, nullptr, nullptr},
        // Texture names are taken and kept nowhere.
        {"setFlareTexture flare.dds 0", -1, nullptr, nullptr},
        {"setCoronaTexture corona.dds 1", -1, nullptr, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LensFlareTemplate* t = made("sprites" + std::to_string(n++), 3, 2);
        ASSERT_NE(t, nullptr);
        // The second template shows what untouched records look like. Since n has already been
        // increased, the names pair up as sprites0 with fresh1.
        LensFlareTemplate* fresh = made("fresh" + std::to_string(n), 3, 2);
        ASSERT_NE(fresh, nullptr);
        // Making the fresh template took over the active place, so the line under test would
        // otherwise change the wrong one.
        objectTemplateManager->setActiveObjectTemplate(t);
        // An index out of range gives the same empty answer as a good one, so the records have to
        // be compared.
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + c.line), "");
        for (int p = 0; p < 5; ++p) {
            const Flare& now = *t->getFlarePart(p);
            const Flare& before = *fresh->getFlarePart(p);
            if (p == c.position) {
                EXPECT_EQ(c.read(now), c.value);
                continue;
            }
            // Six settings are joined into one text, so a line that writes to the wrong setting or
            // the wrong record shows up here.
            EXPECT_EQ(ConsoleType<Vec2>::format(now.m_size) + ConsoleType<Vec2>::format(now.m_size2) +
                          ConsoleType<Vec4>::format(now.m_color) + ConsoleType<Vec4>::format(now.m_color2) +
                          ConsoleType<float>::format(now.m_rot) + ConsoleType<float>::format(now.m_fadeAngleFactor),
                      ConsoleType<Vec2>::format(before.m_size) + ConsoleType<Vec2>::format(before.m_size2) +
                          ConsoleType<Vec4>::format(before.m_color) + ConsoleType<Vec4>::format(before.m_color2) +
                          ConsoleType<float>::format(before.m_rot) +
                          ConsoleType<float>::format(before.m_fadeAngleFactor))
                << p;
        }
    }
    // The texture setters in the table store nothing, and a template without any records answers
    // with an empty name too.
    EXPECT_EQ(make("bare")->getTexture(), "");
}

// Switches the active template back and forth to show that a command reaches the active template
// alone.
TEST_F(LensFlares, CommandsActOnlyOnALensFlareTemplate) {
    ASSERT_NE(made("glare", 1, 0), nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.enable 0"), "");
    EXPECT_EQ(runLine("ObjectTemplate.enable"), "0");
    EXPECT_EQ(runLine("ObjectTemplate.setIsSun 1"), "");
    EXPECT_EQ(runLine("ObjectTemplate.enable 1 1"), "Properties only takes one argument!");
    LensFlareTemplate* other = make("other");
    ASSERT_NE(other, nullptr);
    // The new template starts enabled, so the 0 set on glare has not spread to it.
    EXPECT_EQ(runLine("ObjectTemplate.enable"), "1");
    auto* glare = static_cast<LensFlareTemplate*>(
        const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("glare"))->queryImplementation(38009));
    // From here on the lines reach glare again, whose flag is still 0.
    objectTemplateManager->setActiveObjectTemplate(glare);
    EXPECT_EQ(runLine("ObjectTemplate.enable"), "0");
    // The count of arguments is checked before the method runs, so the sun flag set above stays
    // true. A method and a property refuse extra arguments with different messages.
    EXPECT_EQ(runLine("ObjectTemplate.setIsSun 0 1"), "Too many arguments, the max no of arguments is 1!");
    EXPECT_TRUE(glare->getIsSun());
    EXPECT_FALSE(other->getIsSun());

    EXPECT_EQ(runLine("ObjectTemplate.create Light lamp"), "lamp");
    // These are two methods without arguments, one with two, and a property. With a light active
    // they are not found.
    for (const char* line : {"ObjectTemplate.getNumFlares", "ObjectTemplate.initLensFlares",
                             "ObjectTemplate.setFlareSize 1/1 0", "ObjectTemplate.flareScaleDistance"})
        EXPECT_NE(runLine(line).find("Unknown object or method!"), std::string::npos) << line;
}

// A template with too many records is refused before it takes the memory.
TEST_F(LensFlares, InitRefusesMoreRecordsThanATemplateHolds) {
    // The total of 2000000020 still fits a 32-bit int, so it is the limit on records that refuses
    // it and not an overflow.
    LensFlareTemplate* t = made("huge", 20, 2000000000);
    ASSERT_NE(t, nullptr);
    // A refused call leaves the template as it was, with no records and a total of 0.
    EXPECT_TRUE(t->getFlareParts().empty());
    EXPECT_EQ(t->getTotSprites(), 0);
    EXPECT_NE(capture.output().find("\nSTREAM_WARNING: ObjectTemplate.initLensFlares: huge would hold"),
              std::string::npos)
        << capture.output();
    LensFlareTemplate* many = made("many", 0, 1000);
    ASSERT_NE(many, nullptr);
    many->initLensFlares();  // 2000 records would be too many
    // The refused second call must not have added a part of its records to the first thousand.
    EXPECT_EQ(many->getFlareParts().size(), 1000u);
    // Each sprite takes four vertices, so 1000 records make 4000.
    EXPECT_EQ(object(many)->getGeometry()->getVertices().size(), 4000u);
}

// ---- Objects -------------------------------------------------------------------------------------

TEST_F(LensFlares, AnObjectWithoutRecordsIsNotRegistered) {
    LensFlareTemplate* t = make("empty");
    ASSERT_NE(t, nullptr);
    t->setLensFlareCount(3);  // counts without records
    // The database is global and may already hold objects, so the test compares with this starting
    // value.
    const int count = gLensFlareDB.getCount();
    LensFlare* flare = object(t);
    ASSERT_NE(flare, nullptr);
    // The object is still made, but without records it gets no geometry, and code that asks for
    // one must expect null.
    EXPECT_EQ(flare->getGeometry(), nullptr);
    EXPECT_EQ(flare->getTotSprites(), 0);
    EXPECT_TRUE(flare->getFlares().empty());
    EXPECT_FALSE(world.inUpdateList(flare));
    EXPECT_EQ(gLensFlareDB.getCount(), count);
    flare->release();
    // The object never entered the database, so its release must not lower the count.
    EXPECT_EQ(gLensFlareDB.getCount(), count);
}

// Shows what objects take from their template by pointer and what they copy when they are made.
TEST_F(LensFlares, ObjectsShareTheirTemplatesRecords) {
    LensFlareTemplate* t = made("glare", 3, 2);
    ASSERT_NE(t, nullptr);
    LensFlare* first = object(t);
    LensFlare* second = object(t);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(world.inUpdateList(first));
    EXPECT_EQ(first->getNumFlares(), 3);
    EXPECT_EQ(first->getTotSprites(), 5);
    ASSERT_EQ(first->getFlares().size(), 5u);
    int i = 0;
    for (Flare* f : second->getFlares()) {
        // The pointers are equal, so the records are not copied for the object.
        EXPECT_EQ(f, t->getFlarePart(i));
        // A record has room for one owner, and the object made last takes it. The first object
        // still uses the records but is no longer named in them.
        EXPECT_EQ(f->m_owner, second);
        EXPECT_EQ(f->m_index, i++);
    }
    EXPECT_EQ(first->getFlares(), second->getFlares());
    ASSERT_NE(first->getGeometry(), nullptr);
    // Three flares and two coronas at four vertices each make 20.
    EXPECT_EQ(first->getGeometry()->getVertices().size(), 20u);
    EXPECT_EQ(&first->getGeometry()->getLensFlare(), first);
    // Handled every frame, and nothing moves.
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_TRUE(world.inUpdateList(first));

    // Flags reach only the objects made after they change.
    EXPECT_TRUE(first->getEnable());
    EXPECT_FALSE(first->getIsSun());
    // The two flags are copied when an object is made, so this reaches the third object and leaves
    // the first alone.
    t->setEnable(false);
    t->setIsSun(true);
    EXPECT_TRUE(first->getEnable());
    LensFlare* third = object(t);
    EXPECT_FALSE(third->getEnable());
    EXPECT_TRUE(third->getIsSun());
    EXPECT_FALSE(first->getIsSun());

    // Corona records made before the flare count: an object takes only the records that exist.
    LensFlareTemplate* late = made("late", 0, 2);
    // The flare count was still 0 and so can be set now, but initLensFlares() is not called again
    // and the two corona records stay the only ones.
    late->setLensFlareCount(3);
    LensFlare* partial = object(late);
    EXPECT_EQ(partial->getTotSprites(), 2);
    // The template says 3 flares, but the object's count is held down to the two records there
    // are, which keeps update() inside the list.
    EXPECT_EQ(partial->getNumFlares(), 2);
    EXPECT_EQ(partial->getFlares().size(), 2u);
    partial->update();  // builds the two sprites there are
    EXPECT_EQ(partial->getGeometry()->getVertices().size(), 8u);
    EXPECT_EQ(capture.output(), "");
}

// Follows three objects through the database: entering, the draw passes, removal by hand and
// removal by release.
TEST_F(LensFlares, TheDatabaseKeepsRegisteredObjectsAndTheSunsGeometry) {
    LensFlareTemplate* sun = made("sunny", 3, 2);
    // The flag has to be set before the object is made, because the object copies it then.
    sun->setIsSun(true);
    LensFlareTemplate* plain = made("plain", 1, 0);
    const int count = gLensFlareDB.getCount();
    LensFlare* a = object(plain);
    LensFlare* s = object(sun);
    LensFlare* b = object(plain);
    EXPECT_EQ(gLensFlareDB.getCount(), count + 3);
    // The sun's geometry is picked by the flag and not by position: the sun entered between the
    // two plain objects.
    EXPECT_EQ(gLensFlareDB.getSunGeom(), s->getGeometry());
    EXPECT_EQ(gLensFlareDB.getLensFlares().back(), b);

    // Only enabled objects take the player index; the database's own flag is not consulted.
    b->setEnable(false);
    gLensFlareDB.m_enabled = false;
    // The player index stored in a geometry is used as the trace of a draw pass. An index of 0
    // means that the pass left the object out, so the test draws with 2 and 3.
    gLensFlareDB.draw(nullptr, 2);
    EXPECT_EQ(a->getGeometry()->getActivePlayerIndex(), 2u);
    EXPECT_EQ(s->getGeometry()->getActivePlayerIndex(), 2u);
    EXPECT_EQ(b->getGeometry()->getActivePlayerIndex(), 0u);
    gLensFlareDB.drawBackFlare(nullptr, 3);
    EXPECT_EQ(a->getGeometry()->getActivePlayerIndex(), 3u);
    EXPECT_EQ(b->getGeometry()->getActivePlayerIndex(), 0u);
    // This call leaves the member as it was, so the test puts it back by assignment. The database
    // outlives the test.
    gLensFlareDB.enable(true);
    EXPECT_FALSE(gLensFlareDB.m_enabled);
    gLensFlareDB.m_enabled = true;

    // Removing an object takes every entry of it; one not registered changes nothing.
    gLensFlareDB.addLensFlareObject(a);
    gLensFlareDB.removeLensFlareObject(a);
    // Adding the object a second time made four entries. Both of its entries go, which leaves the
    // sun and b.
    EXPECT_EQ(gLensFlareDB.getCount(), count + 2);
    gLensFlareDB.removeLensFlareObject(a);
    EXPECT_EQ(gLensFlareDB.getCount(), count + 2);
    s->release();
    // The geometry belongs to the object being released, so the database must drop its pointer to
    // it.
    EXPECT_EQ(gLensFlareDB.getSunGeom(), nullptr);
    EXPECT_EQ(gLensFlareDB.getCount(), count + 1);
    b->release();
    // This object was already removed by hand, so its release must not lower the count a second
    // time.
    a->release();
    EXPECT_EQ(gLensFlareDB.getCount(), count);
}

TEST_F(LensFlares, ObjectsComeFromTheWorldPool) {
    LensFlareTemplate* t = made("glare", 1, 1);
    IMemoryPool* pool = mObjectMemoryPool;
    // The pool pointer is global. Only EXPECT checks stand between here and the line that puts it
    // back, so a failure cannot leave it null for later tests.
    mObjectMemoryPool = nullptr;
    const int count = gLensFlareDB.getCount();
    EXPECT_EQ(t->createObject(), nullptr);
    mObjectMemoryPool = pool;
    // The failed creation must not leave an entry in the database.
    EXPECT_EQ(gLensFlareDB.getCount(), count);
    EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: mem err");
}

// ---- Quads ---------------------------------------------------------------------------------------

// Sprite i's four vertices as text: position, colour, offset, rotation and texture coordinate each.
std::string quad(LensFlare* flare, int i) {
    std::string text;
    auto& v = flare->getGeometry()->getVertices();
    for (int k = 0; k < 4; ++k) {
        // The vertices lie one sprite after another, so sprite i starts at 4 * i.
        const LensFlareVertex& x = v[size_t(i) * 4 + size_t(k)];
        char colour[16];
        // Eight hex digits and the closing zero fit the buffer. The first two digits are the
        // alpha, followed by red, green and blue.
        std::snprintf(colour, sizeof colour, "%08x", x.colour);
        // The text holds position, colour, offset and texture coordinate for each corner, with a
        // separator after the first three corners.
        text += ConsoleType<Vec3>::format(x.position) + " " + colour + " " + ConsoleType<Vec2>::format(x.offset) + " " +
                ConsoleType<Vec2>::format(x.texCoord) + (k < 3 ? "; " : "");
    }
    return text;
}

// Compares a plain object and a sun built from the same records, so the differences in the text
// come from the objects' own state.
TEST_F(LensFlares, BuildFlareWritesTheQuads) {
    LensFlareTemplate* t = made("glare", 3, 2);
    LensFlare* plain = object(t);
    t->setIsSun(true);
    LensFlare* sun = object(t);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sun, nullptr);
    for (int p = 0; p < 5; ++p) {
        Flare* f = t->getFlarePart(p);
        // Packing cuts the fraction and keeps the low byte: 255.9 gives ff, 128 gives 80 and 256
        // gives 00. The alpha of 200 is c8 when it is not scaled.
        f->m_currentColor = Vec4(255.9f, 128.0f, 256.0f, 200.0f);
        // The size 1/2 becomes the corner offset 25/50, a factor of 25.
        f->m_currentSize = Vec2(1.0f, 2.0f);
        f->m_pos = Vec3(10.0f, 20.0f, 0.5f);
    }

    // Not sunlike: at the origin, alpha 0 while not visible, else scaled by the intensity.
    plain->update();
    EXPECT_EQ(quad(plain, 0),
              "0/0/0 00ff8000 25/50 1/1; 0/0/0 00ff8000 25/-50 0/1; 0/0/0 00ff8000 -25/-50 0/0; "
              "0/0/0 00ff8000 -25/50 1/0");
    plain->setVisibility(1.0f);
    plain->setIntensity(0.5f);
    // This rebuilds sprite 4 alone. Its alpha is 200 * 0.5 = 100, which is 64 in hex.
    plain->buildFlare(4);
    EXPECT_EQ(quad(plain, 4).substr(0, 30), "0/0/0 64ff8000 25/50 1/1; 0/0/");

    // The sun: its position, the other corner order; the second-to-last sprite scaled or gone, the
    // last one at depth 1.
    sun->setIntensity(0.2f);
    sun->update();
    // The alpha is 200 * 0.2 = 40, or 28 in hex, although no visibility was set on this object.
    EXPECT_EQ(quad(sun, 0),
              "10/20/0.5 28ff8000 25/50 1/1; 10/20/0.5 28ff8000 -25/50 0/1; "
              "10/20/0.5 28ff8000 -25/-50 0/0; 10/20/0.5 28ff8000 25/-50 1/0");
    // The second-to-last sprite keeps its full alpha c8 and shows a low intensity by its size,
    // which is 0 at an intensity of 0.2.
    EXPECT_EQ(quad(sun, 3).substr(0, 34), "10/20/0.5 c8ff8000 0/0 1/1; 10/20/");
    EXPECT_EQ(quad(sun, 4).substr(0, 34), "10/20/1 c8ff8000 25/50 1/1; 10/20/");
    // The depth is written into the shared record itself, so it reaches the other object of this
    // template too.
    EXPECT_FLOAT_EQ(t->getFlarePart(4)->m_pos.z, 1.0f);
    sun->setIntensity(0.5f);
    sun->buildFlare(3);
    // At an intensity of 0.5 the offset is half of 25/50, with the alpha still unscaled.
    EXPECT_EQ(quad(sun, 3).substr(0, 36), "10/20/0.5 c8ff8000 12.5/25 1/1; 10/2");

    // A name "sun" in any letter case makes an object sunlike without the flag.
    EXPECT_FALSE(plain->isSunlike());
    plain->setName("SUN");
    EXPECT_TRUE(plain->isSunlike());
    plain->buildFlare(0);
    // The plain object now uses the record's position, with the alpha from its own intensity of
    // 0.5.
    EXPECT_EQ(quad(plain, 0).substr(0, 28), "10/20/0.5 64ff8000 25/50 1/1");
    plain->release();
    sun->release();
}

// Checks the arithmetic behind the quads one function at a time, with values at the ends of their
// ranges.
TEST_F(LensFlares, RotationAndColourFollowTheirRules) {
    LensFlareTemplate* t = made("glare", 1, 0);
    LensFlare* flare = object(t);
    Flare* f = t->getFlarePart(0);
    // The angle is the rotation times the factor times a full turn in radians. So 1 * 0.5 gives
    // pi, with sine 0 and cosine -1, and 0.25 * 1 gives a quarter turn. An angle of -5000 gives
    // the same result as -1000.
    const struct {
        float rot, factor;
        float sine, cosine;
    } rotations[] = {
        {1.0f, 0.5f, 0.0f, -1.0f},                                                        // half a turn: pi
        {5000.0f / (360.0f * 0.017453292f), 1.0f, std::sin(1000.0f), std::cos(1000.0f)},  // 5000 is 1000
        {-5000.0f / (360.0f * 0.017453292f), 1.0f, std::sin(-1000.0f), std::cos(-1000.0f)},
        {0.25f, 1.0f, 1.0f, 0.0f},
    };
    for (const auto& r : rotations) {
        f->m_rot = r.rot;
        f->m_rotFactor = r.factor;
        flare->buildFlare(0);
        const Vec2 rotation = flare->getGeometry()->getVertices()[3].rotation;
        EXPECT_NEAR(rotation.x, r.sine, 1e-4) << r.rot;
        EXPECT_NEAR(rotation.y, r.cosine, 1e-4) << r.rot;
    }
    // The fraction is cut and the low byte kept, so 257.5 becomes 01, -1 becomes ff and 1e20 gives
    // 0. Alpha is the fourth component but goes into the top byte.
    const struct {
        Vec4 colour;
        uint32_t packed;
    } colours[] = {
        {Vec4(255.9f, 0.0f, 0.0f, 0.0f), 0x00ff0000u}, {Vec4(256.0f, 0.0f, 0.0f, 0.0f), 0u},
        {Vec4(1.0f, 2.0f, 3.0f, 257.5f), 0x01010203u}, {Vec4(-1.0f, 0.0f, 0.0f, 0.0f), 0x00ff0000u},
        {Vec4(1e20f, 0.0f, 0.0f, 0.0f), 0u},
    };
    for (const auto& c : colours) EXPECT_EQ(packFlareColour(c.colour), c.packed) << ConsoleType<Vec4>::format(c.colour);

    // The factors: centredness on a 2hx by 2hy screen, and the rotation across it.
    const struct {
        Vec2 p;
        float factor;
    } positions[] = {{Vec2(400, 300), 1.0f}, {Vec2(0, 300), 0.0f},   {Vec2(800, 300), 0.0f},
                     {Vec2(200, 300), 0.5f}, {Vec2(400, 75), 0.25f}, {Vec2(900, 300), 0.0f}};
    for (const auto& p : positions) {
        f->setPosFactor(p.p, 400.0f, 300.0f);
        EXPECT_FLOAT_EQ(f->m_posFactor, p.factor) << ConsoleType<Vec2>::format(p.p);
    }
    // The factor runs from 0 at the left edge to 1 at the right: (x + 400) / 800, which is 0.5 in
    // the middle.
    for (const auto& [x, factor] : {std::pair{-400.0f, 0.0f}, {0.0f, 0.5f}, {400.0f, 1.0f}}) {
        f->m_pos.x = x;
        f->setRotFactor(400.0f);
        EXPECT_FLOAT_EQ(f->m_rotFactor, factor) << x;
    }
    // The message goes to standard error and not to the captured channels. The capture has to be
    // ended by the matching call below before another one can start.
    testing::internal::CaptureStderr();
    Vec4 world(1, 2, 3, 1), screen(0, 0, 0, 0);
    flare->convWorldPosToScreenPos(world, screen);
    const std::string stub = testing::internal::GetCapturedStderr();
    // The comparison stops after the colon, so whatever follows it in the message may change
    // freely.
    EXPECT_EQ(stub.rfind("STUB: hopefully not used {Engine/WorldObjTemplFx/LensFlare:", 0), 0u) << stub;
}

TEST_F(LensFlares, GeometryAnswersItsFacesAndPlacesItsOcclusionQuad) {
    LensFlareTemplate* t = made("glare", 2, 1);
    LensFlare* flare = object(t);
    LensFlareGeom* geometry = flare->getGeometry();
    ASSERT_NE(geometry, nullptr);
    for (uint32_t iid : {IID_IBase, geom::IID_IGeometry, geom::IID_IRenderable})
        EXPECT_EQ(geometry->queryInterface(iid), static_cast<geom::IGeometry*>(geometry)) << iid;
    EXPECT_EQ(geometry->queryInterface(IID_IObject), nullptr);
    // The three successful queries above leave the reference count at 1, so their results need no
    // release here.
    EXPECT_EQ(geometry->refCount(), 1);
    EXPECT_EQ(geometry->getSortMode(), 1);
    EXPECT_TRUE(geometry->isSupported(nullptr));
    // The cast merely supplies a pointer that is not null. The geometry answers true for a null
    // context and false for this one.
    EXPECT_FALSE(geometry->isSupported(reinterpret_cast<geom::IRenderContext*>(geometry)));
    EXPECT_EQ(geometry->getTemplate(), nullptr);
    LocalBoundingBox& box = geometry->getBoundingBox();
    EXPECT_EQ(ConsoleType<Vec3>::format(box.min) + " " + ConsoleType<Vec3>::format(box.max),
              "-100/-100/-100 100/100/100");
    EXPECT_TRUE(box.radiusOutOfDate);
    // The radius is 100 and not the distance of about 173 from the centre to a corner of the box,
    // even with the radius marked out of date.
    EXPECT_FLOAT_EQ(geometry->getRadius(), 100.0f);
    EXPECT_EQ(geometry->getVertices().size(), 12u);
    // The hide factor is read for whichever player is active, so the loop selects each of the four
    // in turn.
    for (unsigned player = 0; player < 4; ++player) {
        geometry->setActivePlayerIndex(player);
        EXPECT_FLOAT_EQ(geometry->getHideFactor(), 1.0f);
    }
    geometry->setIntensity(0.5f, 1.0f);

    EXPECT_FALSE(geometry->getOcclusionQuadVisible());
    EXPECT_FLOAT_EQ(geometry->getOcclusionQuadWidth(), 30.0f);
    EXPECT_FLOAT_EQ(geometry->getOcclusionQuadHeight(), 30.0f);
    geometry->setOcclusionQuadWidthHeight(10.0f, 20.0f);
    // The quad takes the first three components as its position. The 9 does not appear in the
    // corners.
    geometry->setOcclusionQuadPos(Vec4(1.0f, 2.0f, 3.0f, 9.0f));
    std::string corners;
    for (int k = 0; k < 4; ++k)
        corners += ConsoleType<Vec3>::format(geometry->getOcclusionQuad()[k].position) + " " +
                   ConsoleType<Vec2>::format(geometry->getOcclusionQuad()[k].offset) + ";";
    // The four corners share one position and differ in the signs of their offset, which is the
    // full width and height: 10 and 20, not half of them.
    EXPECT_EQ(corners, "1/2/3 10/20;1/2/3 -10/20;1/2/3 -10/-20;1/2/3 10/-20;");
}

// ---- Global and object commands ------------------------------------------------------------------

TEST_F(LensFlares, EnableAndTheOcclusionCommandsReachTheirTargets) {
    EXPECT_EQ(runLine("lensFlare.enable"), "1");
    EXPECT_EQ(runLine("lensFlare.enable 0"), "");
    EXPECT_EQ(runLine("lensFlare.enable"), "0");
    EXPECT_FALSE(gLensFlareDB.m_enabled);
    // The switch belongs to the global database, so it is turned on again for the tests that
    // follow.
    EXPECT_EQ(runLine("lensFlare.enable 1"), "");

    // No active object, a crate, then a lens flare.
    EXPECT_NE(runLine("Object.occlusionQuadVisible").find("Unknown object or method!"), std::string::npos);
    EXPECT_EQ(runLine("ObjectTemplate.create SimpleObject crate"), "crate");
    SimpleObject* crate = world.createObject(objectTemplateManager->getTemplate("crate"));
    ASSERT_NE(crate, nullptr);
    // "Object." lines go to the active object, which is chosen separately from the active
    // template. Creating an object is not relied on to select it.
    objectManager->setActiveObject(crate);
    for (const char* line : {"Object.occlusionQuadVisible", "Object.setOcclusionQuadWidthHeight 10 20"})
        EXPECT_NE(runLine(line).find("Unknown object or method!"), std::string::npos) << line;

    LensFlare* flare = object(made("glare", 1, 1));
    ASSERT_NE(flare, nullptr);
    objectManager->setActiveObject(flare);
    // The lookup behind the commands gives the geometry of the active object and not the object
    // itself.
    EXPECT_EQ(getLensFlareObject(), flare->getGeometry());
    EXPECT_EQ(runLine("Object.occlusionQuadVisible"), "0");
    EXPECT_EQ(runLine("Object.occlusionQuadVisible 1"), "");
    EXPECT_EQ(runLine("Object.occlusionQuadVisible"), "1");
    EXPECT_EQ(runLine("Object.setOcclusionQuadWidthHeight 10 20"), "");
    // The sizes are read from the geometry, because an empty answer alone does not prove that the
    // command reached it.
    EXPECT_FLOAT_EQ(flare->getGeometry()->getOcclusionQuadWidth(), 10.0f);
    EXPECT_FLOAT_EQ(flare->getGeometry()->getOcclusionQuadHeight(), 20.0f);

    // A lens flare made without records has no geometry: the commands are refused.
    LensFlare* bare = object(make("bare"));
    ASSERT_NE(bare, nullptr);
    objectManager->setActiveObject(bare);
    // Without a geometry the lookup gives null, which makes the commands unknown here just as they
    // are for the crate.
    EXPECT_EQ(getLensFlareObject(), nullptr);
    EXPECT_NE(runLine("Object.occlusionQuadVisible").find("Unknown object or method!"), std::string::npos);
}

}  // namespace
