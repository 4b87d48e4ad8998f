// The template registries' commands typed on standard input of the program serving the sample:
// plug-ins of each kind found only while one of their kind is active, duplicates and unknown kinds
// leaving none active, the unit's select key, the physical class as a number, the control masks,
// and the AI, weapon and kit templates' selection and values.
#include <gtest/gtest.h>

#include <iterator>

#include "support/AICommandTable.h"

// Creates, selects, changes and reads templates through one ordered table of commands, then looks
// for the warnings in the collected output. Most rows act on whichever template is active, so a
// create or active row decides what the rows after it reach. A refused plug-in or AI template
// leaves none active, and its commands are unknown until one is selected again, while a refused
// kit keeps the earlier selection. Values belong to the template: m1 still answers 12.5 after
// being deselected and chosen again.
TEST(AIProgram, TheTemplateCommandsAnswerOnStandardInput) {
    // The console gives this same answer for a missing object and a missing method, so these rows
    // prove only that the command is not available at that moment. The name keeps them apart from
    // the rows that expect a refusal text.
    constexpr const char* unknown = "Unknown object or method!";
    // Control masks join one bit per assigned control: PIThrottle with PIYaw reads 8 + 1 = 9, and
    // PIThrottle on both reads 8, since the bits are combined, not added. An unassigned control
    // gives bit 20, 1048576, which is why c3's lookControls stays there while its four aim
    // controls make 15. An unknown name sets bit 31, so the mask prints as a negative number:
    // -2147483648 + 1048576 = -2146435072. Kind names are case-sensitive, as mobile is refused
    // where Mobile works, yet a kit takes both Medic and KTMedic and reads back KTMedic.
    const korrin_test::AICommandCase cases[] = {
        {"AITemplatePlugIn.create Mobile m1", "AITemplatePlugIn 'm1' successfully created", nullptr},
        {"AITemplatePlugIn.active", "m1", nullptr},
        {"AITemplatePlugIn.maxSpeed", "0", nullptr},
        {"AITemplatePlugIn.maxSpeed 12.5", "", nullptr},
        {"AITemplatePlugIn.maxSpeed", "12.5", nullptr},
        {"AITemplatePlugIn.coverValue", unknown, nullptr},
        {"AITemplatePlugIn.getStrType", unknown, nullptr},
        {"AITemplatePlugIn.create Cover m1", "Error: TemplatePlugIn 'm1' already exists", nullptr},
        {"AITemplatePlugIn.maxSpeed 3", unknown, nullptr},
        {"AITemplatePlugIn.active", "", nullptr},
        {"AITemplatePlugIn.create mobile m2", "TemplatePlugIn type 'mobile' doesn't exist", nullptr},
        {"AITemplatePlugIn.active", "", nullptr},
        {"AITemplatePlugIn.active m1", "", nullptr},
        {"AITemplatePlugIn.maxSpeed", "12.5", nullptr},
        {"AITemplatePlugIn.setSoundSphereRadius 50 5", "", nullptr},
        {"AITemplatePlugIn.create Unit u1", "AITemplatePlugIn 'u1' successfully created", nullptr},
        {"AITemplatePlugIn.selectKey", "PIMenuSelect1", nullptr},
        {"AITemplatePlugIn.equipmentType", "777", nullptr},
        {"AITemplatePlugIn.selectKey PIFire", "", nullptr},
        {"AITemplatePlugIn.selectKey", "PIFire", nullptr},
        {"AITemplatePlugIn.selectKey 8", "", nullptr},
        {"AITemplatePlugIn.selectKey", "", nullptr},
        {"AITemplatePlugIn.create Physical p1", "AITemplatePlugIn 'p1' successfully created", nullptr},
        {"AITemplatePlugIn.setStrType CSTAir", "", nullptr},
        {"AITemplatePlugIn.getStrType", "5", nullptr},
        {"AITemplatePlugIn.create ControlInfo ci1", "AITemplatePlugIn 'ci1' successfully created", nullptr},
        {"AITemplatePlugIn.driveControls", "1048576", nullptr},
        {"AITemplatePlugIn.aimControls", "1048576", nullptr},
        {"AITemplatePlugIn.lookControls", "1048576", nullptr},
        {"AITemplatePlugIn.driveThrottleControl", "PINone", nullptr},
        {"AITemplatePlugIn.maxSpeedBumpinessFallOff", "0.002", nullptr},
        {"AITemplatePlugIn.throttleSensitivity", "0", nullptr},
        {"AITemplatePlugIn.driveThrottleControl PIThrottle", "", nullptr},
        {"AITemplatePlugIn.driveTurnControl PIYaw", "", nullptr},
        {"AITemplatePlugIn.driveControls", "9", nullptr},
        {"AITemplatePlugIn.driveTurnControl PIThrottle", "", nullptr},
        {"AITemplatePlugIn.driveControls", "8", nullptr},
        {"AITemplatePlugIn.maxClimbAngle", unknown, nullptr},
        {"AITemplatePlugIn.driveRollControl", unknown, nullptr},
        {"AITemplatePlugIn.create ControlInfo3d c3", "AITemplatePlugIn 'c3' successfully created", nullptr},
        {"AITemplatePlugIn.maxClimbAngle", "0", nullptr},
        {"AITemplatePlugIn.driveRollControl", "PINone", nullptr},
        {"AITemplatePlugIn.aimVerticalControl PIPitch", "", nullptr},
        {"AITemplatePlugIn.aimHorizontalControl PIYaw", "", nullptr},
        {"AITemplatePlugIn.aimThrottleControl PIThrottle", "", nullptr},
        {"AITemplatePlugIn.aimRollControl PIRoll", "", nullptr},
        {"AITemplatePlugIn.aimControls", "15", nullptr},
        {"AITemplatePlugIn.lookControls", "1048576", nullptr},
        {"AITemplatePlugIn.driveTurnControl Sideways", "", nullptr},
        {"AITemplatePlugIn.driveTurnControl", "", nullptr},
        {"AITemplatePlugIn.driveControls", "-2146435072", nullptr},  // bits 31 and 20
        {"AITemplatePlugIn.pitchScale -2.5", "", nullptr},
        {"AITemplatePlugIn.pitchScale", "-2.5", nullptr},
        {"AITemplate.create t1", "AITemplate 't1' successfully created", nullptr},
        {"AITemplate.secondary 1", "", nullptr},
        {"AITemplate.create t1", "Error: Template 't1' already exists", nullptr},
        {"AITemplate.secondary", unknown, nullptr},
        {"AITemplate.active", "", nullptr},
        {"AITemplate.active t1", "", nullptr},
        {"AITemplate.secondary", "1", nullptr},
        {"AITemplate.addType ITAir", "", nullptr},
        {"AITemplate.addType ITNaval", "", nullptr},
        {"AITemplate.types", "80", nullptr},
        {"AITemplate.types 0", "", nullptr},
        {"AITemplate.types", "0", nullptr},
        {"AITemplate.addPlugIn m1", "Successfully added plugin m1", nullptr},
        {"AITemplatePlugIn.create Mobile m3", "AITemplatePlugIn 'm3' successfully created", nullptr},
        {"AITemplate.addPlugIn m3", "Successfully added plugin m3", nullptr},
        {"weaponTemplate.create w1", "WeaponTemplate 'w1' successfully created", nullptr},
        {"weaponTemplate.deviationCorrectionTime 0", "", nullptr},
        {"weaponTemplate.deviationCorrectionTime", "0", nullptr},
        {"kitTemplate.create k1 Medic", "KitTemplate 'k1' successfully created", nullptr},
        {"kitTemplate.create k2 KTMedic", "KitTemplate 'k2' successfully created", nullptr},
        {"kitTemplate.getType", "KTMedic", nullptr},
        {"kitTemplate.active k1", "", nullptr},
        {"kitTemplate.getType", "KTMedic", nullptr},
        {"kitTemplate.create k3 Sniper", "Error: Template 'k3' is of type 'KTNoKit'", nullptr},
        {"kitTemplate.active", "k1", nullptr},  // the refusal changes nothing
    };
    // Holds the printed output for the search below, since the rows compare answers and not
    // warnings.
    std::string output;
    // One call for the whole table, because later rows select templates made by earlier ones: m1,
    // t1 and k1 are each made active again by name.
    korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &output);
    // An unknown key name is accepted with an empty answer and reads back empty, so only these
    // warnings tell it from a valid one. The number 8 is refused as a key although 8 is
    // PIThrottle's bit in the masks: names are expected. For the kit, the answer speaks of
    // KTNoKit, and the warning is what repeats the typed word Sniper.
    for (const char* printed :
         {"\nSTREAM_WARNING: Error: 8 is not a known PlayerInputMap", "\nSTREAM_WARNING: Error: Unknown PlayerInputMap",
          "\nSTREAM_WARNING: Error: Sideways is not a known PlayerInputMap",
          "\nSTREAM_WARNING: Error: Sniper is an unknown kittype."})
        EXPECT_NE(output.find(printed), std::string::npos) << printed;
}
