#pragma once

class QQmlEngine;

namespace tanvex::app::ui::servers {

// Makes ready what the countries screen is slow to make the first time, before its first opening
// (the root runs it after the window's first frame): the main family's text engines of every
// text the screen draws (the toolbar's title, the tabs, the section caption, the rows' titles and
// descriptions), and a screenful of its rows made and dropped again, so that their types are set
// up and their memory taken. Nothing of it is shown.
void prepareCountriesScreen(QQmlEngine& engine);

} // namespace tanvex::app::ui::servers
