/*
 * Holds the source and target menus as strings and turns their codes into lookup maps for both
 * directions. The strings are lists of tokens: "-" is a separator, "#" with a title opens a
 * submenu, "@" closes it, and an underscore stands for a blank. menuValueMaps has the parser fill
 * value to item and derives the reverse with invertItemRemap; the two accessors keep one result
 * each for the rest of the run. An entry is tied to its parameter value by its code, so it may
 * move within a coded string but must keep its number.
 */
#include "panels/ModulationMenus.h"

#include "editor/MenuString.h"

namespace orvik {

// Codes need not follow the list order: Random_Unipolar carries 30 but sits between 15 and 16, so
// a position cannot stand in for a code. The pieces are joined with nothing between them; without
// its trailing blank "LFO4:12" would run into "Velocity:13".
const std::string_view kModulationSourceMenu =
    "off:0 - Osc1:1 Osc2:2 Osc3:3 Osc4:4 - Env1:5 Env2:6 Env3:7 Env4:8 - LFO1:9 LFO2:10 LFO3:11 LFO4:12 "
    "Velocity:13 KeyFollow:14 Random_Bipolar:15 Random_Unipolar:30 - PitchWheel:16 ModWheel:17 Aftertouch:18 "
    "FootPedal:19 Breath:20 Expression:21 Sustain:22 - Stepper1:23 Stepper2:24 ArpStep:25 - Mod1:26 Mod2:27 "
    "Mod3:28 Mod4:29 - Constant_10%:31 Constant_50%:32 ";

// Must keep the entries and separators of kModulationSourceMenu in the same order, because a pick
// here is translated by position with that string's map. An entry added to or moved in only one of
// them would make the second source menu send another source's code.
const std::string_view kModulationSourceNamesMenu =
    "off - Osc1 Osc2 Osc3 Osc4 - Env1 Env2 Env3 Env4 - LFO1 LFO2 LFO3 LFO4 Velocity KeyFollow Random_Bipolar "
    "Random_Unipolar - PitchWheel ModWheel Aftertouch FootPedal Breath Expression Sustain - Stepper1 Stepper2 "
    "ArpStep - Mod1 Mod2 Mod3 Mod4 - Constant_10% Constant_50% ";

// Each submenu opener follows a run of TABs, which the parser skips like blanks.
const std::string_view kModulationTargetMenu =
    "off:0 - "
    "\t\t#OscMixer Osc1_Amp:1 Osc2_Amp:2 Osc3_Amp:3 Osc4_Amp:4 @"
    "- All_Osc_Pitch:228 "
    "\t\t#Osc1 Osc1_Pitch:5 Osc1_CtrlA:6 Osc1_CtrlB:7 Osc1_Phase:8 Osc1_Wave:224 Osc1_WTMix:9 "
    "Osc1_Detune:10 Osc1_Density:11 Osc1_Wide:12 Osc1_Pan:13 Osc1_filter_input:14 @"
    "\t\t#Osc2 Osc2_Pitch:15 Osc2_CtrlA:16 Osc2_CtrlB:17 Osc2_Phase:18 Osc2_Wave:225 Osc2_WTMix:19 "
    "Osc2_Detune:20 Osc2_Density:21 Osc2_Wide:22 Osc2_Pan:23 Osc2_filter_input:24 @"
    "\t\t#Osc3 Osc3_Pitch:25 Osc3_CtrlA:26 Osc3_CtrlB:27 Osc3_Phase:28 Osc3_Wave:226 Osc3_WTMix:29 "
    "Osc3_Detune:30 Osc3_Density:31 Osc3_Wide:32 Osc3_Pan:33 Osc3_filter_input:34 @"
    "\t\t#Osc4 Osc4_Pitch:35 Osc4_CtrlA:36 Osc4_CtrlB:37 Osc4_Phase:38 Osc4_Wave:227 Osc4_WTMix:39 "
    "Osc4_Detune:40 Osc4_Density:41 Osc4_Wide:42 Osc4_Pan:43 Osc4_filter_input:44 @"
    "- "
    "\t\t#Filter Cutoff_1:45 Reso_1:46 Cutoff_2:47 Reso_2:48 Filt_Balance:49 @"
    "- "
    "\t\t#Env1 Env1_Att:50 Env1_Dec:51 Env1_Sus:52 Env1_Slt:53 Env1_Sll:54 Env1_Rel:55 Env1_Amt1:56 Env1_Amt2:57 @"
    "\t\t#Env2 Env2_Att:58 Env2_Dec:59 Env2_Sus:60 Env2_Slt:61 Env2_Sll:62 Env2_Rel:63 Env2_Amt1:64 Env2_Amt2:65 @"
    "\t\t#Env3 Env3_Att:66 Env3_Dec:67 Env3_Sus:68 Env3_Slt:69 Env3_Sll:70 Env3_Rel:71 Env3_Amt1:72 Env3_Amt2:73 @"
    "\t\t#Env4 Env4_Att:74 Env4_Dec:75 Env4_Sus:76 Env4_Slt:77 Env4_Sll:78 Env4_Rel:79 Env4_Amt1:80 Env4_Amt2:81 @"
    "- All_LFO_Rate:229 "
    "\t\t#LFO1 LFO1_Rate:82 LFO1_Sym:83 LFO1_Phase:84 LFO1_Form:85 LFO1_Amp:86 LFO1_Amt1:87 LFO1_Amt2:88 @"
    "\t\t#LFO2 LFO2_Rate:89 LFO2_Sym:90 LFO2_Phase:91 LFO2_Form:92 LFO2_Amp:93 LFO2_Amt1:94 LFO2_Amt2:95 @"
    "\t\t#LFO3 LFO3_Rate:96 LFO3_Sym:97 LFO3_Phase:98 LFO3_Form:99 LFO3_Amp:100 LFO3_Amt1:101 LFO3_Amt2:102 @"
    "\t\t#LFO4 LFO4_Rate:103 LFO4_Sym:104 LFO4_Phase:105 LFO4_Form:106 LFO4_Amp:107 LFO4_Amt1:108 LFO4_Amt2:109 @"
    "- "
    "\t\t#Shaper Shp_Drive:110 Shp_Bit:111 Shp_S.Rate:112 Shp_HiCut:113 Shp_LowCut:114 Shp_DryWet:115 @"
    "\t\t#Phaser Phs_Freq:116 Phs_F.Back:117 Phs_Spread:118 Phs_Rate:119 Phs_Depth:120 Phs_DryWet:121 @"
    "\t\t#Chorus Chr_Delay:122 Chr_FBack:123 Chr_Rate:124 Chr_Depth:125 Chr_Wide:126 Chr_HiCut:127 "
    "Chr_LowCut:128 Chr_DryWet:129 @"
    "\t\t#Delay Del_DelayL:130 Del_DelayR:131 Del_F.Back:132 Del_Color:133 Del_Wide:134 Del_Modulate:135 "
    "Del_Rate:136 Del_DryWet:137 @"
    "\t\t#Reverb Rev_Predelay:138 Rev_Decay:139 Rev_Damp:140 Rev_Color:141 Rev_Wide:142 Rev_DryWet:143 @"
    "- "
    "\t\t#MasterOut X-Comp:144 Main_Volume:145 EQ_Low_Freq:146 EQ_Low_Q:147 EQ_Low_Level:148 "
    "EQ_Mid_Freq:149 EQ_Mid_Q:150 EQ_Mid_Level:151 EQ_Hi_Freq:152 EQ_Hi_Q:153 EQ_Hi_Level:154 @"
    "- "
    "\t\t#Slot1 Slot1_Amount1:155 Slot1_Amount2:156 Slot1_Amount3:157 Slot1_Amount4:158 @"
    "\t\t#Slot2 Slot2_Amount1:159 Slot2_Amount2:160 Slot2_Amount3:161 Slot2_Amount4:162 @"
    "\t\t#Slot3 Slot3_Amount1:163 Slot3_Amount2:164 Slot3_Amount3:165 Slot3_Amount4:166 @"
    "\t\t#Slot4 Slot4_Amount1:167 Slot4_Amount2:168 Slot4_Amount3:169 Slot4_Amount4:170 @"
    "\t\t#Slot5 Slot5_Amount1:171 Slot5_Amount2:172 Slot5_Amount3:173 Slot5_Amount4:174 @"
    "\t\t#Slot6 Slot6_Amount1:175 Slot6_Amount2:176 Slot6_Amount3:177 Slot6_Amount4:178 @"
    "\t\t#Slot7 Slot7_Amount1:179 Slot7_Amount2:180 Slot7_Amount3:181 Slot7_Amount4:182 @"
    "\t\t#Slot8 Slot8_Amount1:183 Slot8_Amount2:184 Slot8_Amount3:185 Slot8_Amount4:186 @"
    "\t\t#Slot9 Slot9_Amount1:187 Slot9_Amount2:188 Slot9_Amount3:189 Slot9_Amount4:190 @"
    "\t\t#Slot10 Slot10_Amount1:191 Slot10_Amount2:192 Slot10_Amount3:193 Slot10_Amount4:194 @"
    "\t\t#Slot11 Slot11_Amount1:195 Slot11_Amount2:196 Slot11_Amount3:197 Slot11_Amount4:198 @"
    "\t\t#Slot12 Slot12_Amount1:199 Slot12_Amount2:200 Slot12_Amount3:201 Slot12_Amount4:202 @"
    "\t\t#Slot13 Slot13_Amount1:203 Slot13_Amount2:204 Slot13_Amount3:205 Slot13_Amount4:206 @"
    "\t\t#Slot14 Slot14_Amount1:207 Slot14_Amount2:208 Slot14_Amount3:209 Slot14_Amount4:210 @"
    "\t\t#Slot15 Slot15_Amount1:211 Slot15_Amount2:212 Slot15_Amount3:213 Slot15_Amount4:214 @"
    "- "
    "\t\t#Arp Gate:215 Swing:216 @"
    "\t\t#Stepper Stepper1_Rate:222 Stepper2_Rate:223 @"
    "- "
    "\t\t#Macro Mod1:217 Mod2:218 Mod3:219 Mod4:220 @"
    "\t\t#Other Glide:221 @";

// Swaps each pair, so code 30 leading to item n becomes n leading to 30. emplace leaves an
// existing key alone: if two values led to one item, the first one visited would be kept.
ItemRemap invertItemRemap(const ItemRemap& valueToItem) {
    ItemRemap itemToValue;
    for (const auto& [value, item] : valueToItem)
        itemToValue.emplace(item, value);
    return itemToValue;
}

MenuValueMaps menuValueMaps(std::string_view menuString) {
    MenuValueMaps maps;
    parseMenuString(menuString, &maps.valueToItem);
    // Has to come after the parse, since the inverse is a snapshot of what the parser has just
    // entered.
    maps.itemToValue = invertItemRemap(maps.valueToItem);
    return maps;
}

// The static local is built by the first call and then shared; C++ makes a concurrent first call
// wait for it. These maps also serve kModulationSourceNamesMenu, which has no codes of its own.
const MenuValueMaps& modulationSourceMaps() {
    static const MenuValueMaps maps = menuValueMaps(kModulationSourceMenu);
    return maps;
}

// Kept apart from the source maps because the same number means different things: 13 is Velocity
// there and Osc1_Pan here.
const MenuValueMaps& modulationTargetMaps() {
    static const MenuValueMaps maps = menuValueMaps(kModulationTargetMenu);
    return maps;
}

} // namespace orvik
