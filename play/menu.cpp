// The title menu: the cursor moved by Up and Down, the choice taken by Space.
#include "platform/keys.h"
#include "platform/toolkit.h"
#include "play/m.h"
#include "sound/game.h"

void M::MenuLoop() {
    for (;;) {
        Game::MidiLoop();
        if (KeyHeld(VK_UP) && Sen.top != 122) {
            for (int i = 0; i < 29; ++i) Sen.top = Sen.top - 1;
            // Played to its end: that is what paces a held key.
            Game::PlayWav("aha", -1);
        }
        if (KeyHeld(VK_DOWN) && Sen.top != 180) {
            for (int i = 0; i < 29; ++i) Sen.top = Sen.top + 1;
            Game::PlayWav("aha", -1);
        }
        if (KeyHeld(VK_SPACE)) {
            if (Sen.top == 122) {
                Game::PlayWav("ohy", -1);
                P2Out = 1;
                OneP = 1;
                P2L.visible = false;
                P2S.visible = false;
                JIK.visible = false;
                return;
            }
            if (Sen.top == 151) {
                Game::PlayWav("ohy", -1);
                Level = 0;
                OneP = 0;
                return;
            }
            if (Sen.top == 180) {
                Game::PlayWav("Gesi_b", -1);
                Quit();
            }
        }
        DoEvents();
    }
}
