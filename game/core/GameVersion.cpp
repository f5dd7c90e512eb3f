// The game's version text, shown in logs and the settings window.
namespace fresco_version {
const char* text() {
    return "0.1.0";
}
} // namespace fresco_version
