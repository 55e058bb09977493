// What the page shows once the player has left the game (Yes on the title's
// exit question): a browser tab cannot close itself, so instead of a frozen
// picture the page says the game has ended and offers to play again.
#pragma once

// Shows it once (later calls do nothing) after the last save is on its way.
void showWebEndPage();
