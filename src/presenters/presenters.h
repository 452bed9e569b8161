// What the program shows for the services below the windows: the message box of the prompt
// service, the browser and help window of the help viewer, the progress window of a language
// load, and the style that leaves room for the marks of capitals (text_room_style.h). The program installs them at start, and so does the test main of the tests that show
// windows; a program without them (a logic test) answers prompts unattended and shows nothing.
#pragma once

namespace kinovar {

void installPresenters();

}  // namespace kinovar
