/*
 * Supplies one string constant of newline-ended script commands, grouped by part kind: engine,
 * spring, floating hull, landing gear and wing, with a single sound command at the end.
 */
#pragma once
// A template script that uses every vehicle-part command once, on five templates named "all...".

namespace vehicle_world {

// Order matters: the setter lines name no template, so they go to the one created last;
// setStrength moved above the Spring's create line would address allEngine instead. The compiler
// joins the adjacent literals into one string, so every command needs its own \n, and the trailing
// space after setGearDownEngineInput keeps the name apart from its value 0.6 in the next literal.
inline const char* const kEveryCommand =
    "ObjectTemplate.create Engine allEngine\n"
    "ObjectTemplate.setEngineType c_ETTorpedo\nObjectTemplate.setTorque 75.5\nObjectTemplate.setDifferential 12\n"
    "ObjectTemplate.setNumberOfGears 4\nObjectTemplate.setGearUp 0.8\nObjectTemplate.setGearDown 0.2\n"
    "ObjectTemplate.setGearChangeTime 0.75\nObjectTemplate.setNoPropellerEffectAtSpeed 60\n"
    "ObjectTemplate.create Spring allSpring\n"
    "ObjectTemplate.setPositionalFixation 1/2/3\nObjectTemplate.setAxisFixation 0/0/1\nObjectTemplate.setStrength 2.5\n"
    "ObjectTemplate.setDamping 0.75\n"
    "ObjectTemplate.create FloatingBundle allHull\n"
    "ObjectTemplate.setWaterHeight 1\nObjectTemplate.setDragModifier 350\nObjectTemplate.setHullHeight 2\n"
    "ObjectTemplate.setFloatMaxLift 14\nObjectTemplate.setFloatMinLift 6\n"
    "ObjectTemplate.create LandingGear allGear\n"
    "ObjectTemplate.setGearDownHeight 25\nObjectTemplate.setGearUpHeight 15\nObjectTemplate.setGearDownEngineInput "
    "0.6\n"
    "ObjectTemplate.setGearUpEngineInput 0.9\n"
    "ObjectTemplate.create Wing allWing\n"
    "ObjectTemplate.setPitchOffset 3\nObjectTemplate.setPositionOffset 0/0.25/1\nObjectTemplate.setWingLift 1.5\n"
    "ObjectTemplate.setFlapLift 0.2\nObjectTemplate.setRegulateToLift 5\nObjectTemplate.setWingToRegulatorRatio 0.5\n"
    "Sound.startEngines 1\n";

}  // namespace vehicle_world
