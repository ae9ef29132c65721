// The extras beside the original flow, answered on keys the menu otherwise ignores.
#pragma once

// Answers the command keys pressed since the last call (arrows, function keys).
void tasti_extra();
