// The picture sheet: hidden panes whose surfaces hold every sprite, mask and
// background a frame or a banner is drawn from. Loaded once, never drawn into.
#pragma once
#include "platform/toolkit.h"

struct PicSheet {
    Pane C1[2];    // figure sheets: player 1 orange, player 2 blue
    Pane C1D;      // the mask sheet of both figures
    Pane God, Dev; // top-left and top-right figures, pictures over masks
    Pane Kage;     // the dithered shadow, its own mask
    Pane Mono;     // item pictures by kind
    Pane Mono2;    // ball pictures
    Pane MonoD;    // the round mask of every item and ball
    Pane Cloud[6]; // only Cloud[4] (picture) and Cloud[5] (mask) exist
    Pane Hika;     // the light, picture over mask
    Pane Jyaji;    // winner's and loser's banner masks
    Pane Main[1];  // plain black: the background of darkness
    Pane Drawn;    // the draw banner's mask
    Pane M2;       // sky and ground
    Pane Picture;  // read by nothing

    // Fills every pane from the pictures folder; Fatal when one is missing.
    void Load();
    // Drops the sheet's window; the panes stay readable until the end.
    void Unload();
};
