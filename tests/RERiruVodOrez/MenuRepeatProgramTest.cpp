// The real program: the menus' key-repeat threshold and rate are read and set on standard input.
#include <gtest/gtest.h>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(MenuProgram, TheKeyRepeatValuesAnswerAndTakeNewValues) {
    ServerProcess server;
    RunResult r = server.run("",
                             "Menu.repeatStart\necho |1|\nMenu.repeatRate\necho |2|\n"
                             "Menu.repeatRate 20\necho |3|\nMenu.repeatRate\necho |4|\n"
                             "Menu.repeatStart abc\necho |5|\nmenu.repeatStart\necho |6|\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Each answer, then the marker after it: 3 and 10 at start, 20 once set, 0 for a word, which
    // the object's name in lower case reaches too; a set answers nothing.
    EXPECT_TRUE(contains(r.out, "3|1|10|2||3|20|4||5|0|6|")) << r.out;
}

}  // namespace
