#pragma once

#include <string>

namespace orvik {

// Values shared by several subsystems; they never change while the program runs.

inline constexpr char pluginVersion[] = "1.5.21";
inline constexpr char buildNumber[] = "5399";
inline constexpr char architectureSuffix[] = "-x64";
inline constexpr char makerName[] = "Tolvar";
inline constexpr char productName[] = "Orvik";
// The maker's folder under the user's application data.
inline constexpr char makerFolderName[] = "Tolvar";

// A workspace database recording an older plug-in version than this needs a rescan.
inline constexpr char workspaceIndexMinVersion[] = "1.5.11";
inline constexpr char workspacePlatformName[] = "vst";
inline constexpr char workspaceTablePrefix[] = "vst_";
inline constexpr char factoryPathPrefix[] = ":f:";
inline constexpr char userPathPrefix[] = ":w:";

inline constexpr char attentionCaption[] = "Attention";
inline constexpr char errorPrefix[] = "Error: ";
inline constexpr char workspaceErrorCaption[] = "Workspace action error";
inline constexpr char emptyText[] = "";
inline constexpr char pathSeparator[] = "/";
inline constexpr char backslashText[] = "\\";

// File extensions, compared with file names byte for byte (endsWith).
inline constexpr char presetFileExtension[] = ".opf2";
inline constexpr char legacyPresetFileExtension[] = ".opf";
inline constexpr char bankFileExtension[] = ".obf";
inline constexpr char patchFileExtension[] = ".voredav";
inline constexpr char patchArchiveExtension[] = ".voredav.zip";
inline constexpr char presetArchiveExtension[] = ".opf.zip";
inline constexpr char workspaceArchiveExtension[] = ".owzip";

// Icon of a preset without one: a fully transparent 100 x 100 PNG (8-bit grey with alpha).
inline constexpr char defaultPresetIcon[] =
    "iVBORw0KGgoAAAANSUhEUgAAAGQAAABkCAQAAADa613fAAAAaElEQVR42u3PQREAAAwCoNm/9CL496ABuREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREWkezG8AZQ6nfncAAAAASUVORK5CYII=";

// Default addresses of the preset-generation service; the settings may point elsewhere.
inline constexpr char aiServiceBaseUrl[] = "https://presets.tolvar.example/api/v1/";
inline constexpr char aiServiceTokenUrl[] = "https://presets.tolvar.example/api/v1/token/";
// Package part of the credential-store entry that keeps the user's service ID.
inline constexpr char bundleIdentifier[] = "com.tolvar.orvik";

// The text of the about message, composed once.
const std::string& aboutText();

} // namespace orvik
