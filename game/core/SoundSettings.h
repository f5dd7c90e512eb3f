// The player's sound switch, kept apart from the sound manager so the save file can carry it
// before any sound object exists; the sound manager reads and writes it here.
#pragma once

class SoundSettings {
  public:
    static bool IsDisabled() { return sDisabled; }
    static void SetDisabled(bool disabled) { sDisabled = disabled; }

  private:
    static inline bool sDisabled = false;
};
