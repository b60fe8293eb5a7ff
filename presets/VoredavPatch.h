#pragma once

#include <string>
#include <string_view>

namespace orvik {

class Bank;
class Preset;

namespace kit {
class CkXml;
}

// The sibling synthesizer's patch (".voredav"): an XML document
//   <JukeboxPatch version="1.0">
//     <DeviceNameInEnglish>Quennel Synthesizer</DeviceNameInEnglish>
//     <Properties deviceProductID="..." deviceVersion="1.0.5">
//       <Object name="custom_properties">
//         <Value property="..." type="boolean|number">text</Value> ...
// with one Value per exported parameter (every index 0..721 but the filter modes, which
// the filter types carry, and the two wheels). The properties and their texts follow the
// patch parameter mapping. The bank supplies the key names, and on import the values of
// parameters the patch does not set.

// The product identifier a patch of the sibling synthesizer carries, and the only one read.
inline constexpr char voredavProductId[] = "com.quennel.synthesizer";

// Appends the document of the preset's values to out (which is not cleared). Always true.
bool exportVoredav(const Preset& preset, Bank& bank, std::string& out);

// Fills preset from a parsed document positioned at its root: every value first takes the
// bank's current value, then the document's properties. False when no "Properties" element
// carries the product identifier (the values are the bank's then, the name unchanged).
// True otherwise; the preset takes name (cut to 24 bytes at a whole character) when the
// document has the "custom_properties" object.
bool importVoredav(const kit::CkXml& document, std::string_view name, Preset& preset, Bank& bank);

// The same for a file, named after the file without folder and extension, and for text
// from an archive entry. False, with the preset untouched, for a file that cannot be read
// and for text that is not well-formed XML.
bool importVoredavFile(const std::string& path, Preset& preset, Bank& bank);
bool importVoredavText(std::string_view text, std::string_view name, Preset& preset, Bank& bank);

} // namespace orvik
