// The plug-in's entry point. Hosts look for VSTPluginMain; older ones for "main",
// which C++ cannot declare under that name, so an assembler label gives the same
// function its second export name.

#include "formats/vst2_au/Orvik.h"

#define ORVIK_EXPORT extern "C" __attribute__((visibility("default")))

ORVIK_EXPORT vst2::AEffect* VSTPluginMain(vst2::audioMasterCallback audioMaster)
{
    return orvik::createOrvikEffect(audioMaster);
}

ORVIK_EXPORT __attribute__((alias("VSTPluginMain"))) vst2::AEffect* mainEntry(vst2::audioMasterCallback)
    __asm__("main");
