#pragma once

namespace trainer {

// Qt's file dialogs read the user's QtProject.conf when they are made and
// write their history of folders, view and sidebar into it when they go,
// through QSettings, which opens whatever it finds there and waits on its
// lock without end. Called before each file dialog is made: the dialogs
// use the file in the user's configuration folder when it is safe (a
// regular file or none, its lock free within a moment), and otherwise keep
// no settings at all for as long as it is not.
void guardToolkitSettings();

}  // namespace trainer
