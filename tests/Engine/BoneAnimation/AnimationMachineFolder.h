#pragma once
// A game folder of animation files made by the skeleton file tool, the engine's file layer over it,
// the channel output collected, and a fresh active animation state machine.
#include <gtest/gtest.h>

#include <string>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "SkeletonFiles.h"

namespace korrin_test {

class AnimationMachineFolder : public ::testing::Test {
protected:
    AnimationMachineFolder() {
        registerFileModule();
        static const std::string animation = skeletonBytes("anim-sample");
        for (const char* file :
             {"Animations/3P/Lb_Run.anim", "Animations/1p/Lb_Run.anim", "Animations/3P/Lb_Crouch.anim",
              "Animations/1p/Lb_Crouch.anim", "Animations/3P/Wave.anim", "Animations/1p/Fire.anim",
              "Animations/3P/Ub_Aim.anim", "Animations/1p/Ub_Aim.anim"})
            writeText(mFolder / file, animation);
        machine = vosk::anim::AnimationStateMachine::init();
    }
    ~AnimationMachineFolder() override { vosk::anim::AnimationStateMachine::close(); }
    std::string channels() { return mChannels.take(); }

    TempDir mFolder;  // the working folder, so the game folder, while the test runs
    DiskFiles mDisk;
    ChannelLog mChannels;
    vosk::anim::AnimationStateMachine* machine = nullptr;
};

}  // namespace korrin_test
