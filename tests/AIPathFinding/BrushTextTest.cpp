// The brush's text form: rows of "*" and "-" joined by "/", read and written back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AIPathFinding/Main/Brush.h"
#include "Engine/Io/AssertCapture.h"

namespace {

namespace ai = vosk::qv::ai;

// The cells row by row, rows joined by "/", as the writer should print them.
std::string cellsOf(const ai::Brush& brush) {
    std::string cells;
    for (unsigned row = 0; row < brush.getHeight(); ++row) {
        // The separator goes before each row but the first, so the text never ends in "/", a form
        // the reader turns down (see "*-/" below).
        if (row > 0) cells += '/';
        for (unsigned column = 0; column < brush.getWidth(); ++column) cells += brush.covers(column, row) ? '*' : '-';
    }
    return cells;
}

// Each text is read, checked for shape and cells, then written out again. Rows of uneven or no
// length give a single covered cell, "*", while a wrong character keeps the shape and leaves its
// own cell and those after it uncovered: "*x*" becomes "*--".
TEST(BrushText, ReadsRowsAndFallsBackOnBadShapes) {
    const char* const uneven = "\nSTREAM_WARNING: Error in brushdefinition, rows must be of one length above 0";
    const char* const badCharacter = "\nSTREAM_WARNING: Error in brushdefinition, expected *,- or / characters";
    const struct {
        const char* text;
        unsigned width, height;
        const char* cells;
        const char* writtenBack;  // null: the text itself
        const char* warning;
    } cases[] = {
        {"**-/-**", 3, 2, "**-/-**", nullptr, ""},
        {"  -*-", 3, 1, "-*-", "-*-", ""},
        {"*/-/*", 1, 3, "*/-/*", nullptr, ""},
        {"*", 1, 1, "*", nullptr, ""},
        {"*/**", 1, 1, "*", "*", uneven},
        {"**/*", 1, 1, "*", "*", uneven},
        {"*-/", 1, 1, "*", "*", uneven},
        {"/", 1, 1, "*", "*", uneven},
        {"/*", 1, 1, "*", "*", uneven},
        {"", 1, 1, "*", "*", uneven},
        {"*x*", 3, 1, "*--", "*--", badCharacter},
        {"*-/*?", 2, 2, "*-/*-", "*-/*-", badCharacter},
    };
    for (const auto& c : cases) {
        korrin_test::AssertCapture capture;
        std::istringstream in(c.text);
        // No case expects a side of 4, so a read that left the old shape in place would fail.
        ai::Brush brush(4, 4);
        in >> brush;
        EXPECT_EQ(brush.getWidth(), c.width) << '"' << c.text << '"';
        EXPECT_EQ(brush.getHeight(), c.height) << '"' << c.text << '"';
        // The bits are packed without padding between rows: "**-/-**" takes 3 * 2 = 6.
        EXPECT_EQ(brush.getBits().getSize(), c.width * c.height) << '"' << c.text << '"';
        EXPECT_EQ(cellsOf(brush), c.cells) << '"' << c.text << '"';
        std::ostringstream out;
        out << brush;
        EXPECT_EQ(out.str(), c.writtenBack ? c.writtenBack : c.text) << '"' << c.text << '"';
        EXPECT_EQ(capture.output(), c.warning) << '"' << c.text << '"';
        // Bad text shows up in the output alone; get() stays empty even then.
        EXPECT_TRUE(capture.get().empty()) << '"' << c.text << '"';
    }
    // A default brush writes nothing, unlike one read from empty text, which writes "*".
    std::ostringstream none;
    none << ai::Brush();
    EXPECT_EQ(none.str(), "");
}

}  // namespace
