// Runs inside the game's script before the game starts.
//
// The settings folder lives in the browser's IndexedDB: it is read in before the game's first
// frame, and written back after every save (the game calls Module.settingsSaved).
Module['arguments'] = ['--data-dir', '/settings'].concat(Module['arguments'] || []);
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (error) {
    if (error) console.warn('settings: the browser did not give back the stored settings: ' + error);
    removeRunDependency('settings');
  });
});

(function () {
  // One write-back at a time; a save during one is written by the next.
  var writing = false;
  var again = false;
  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('settings: the browser did not store the settings: ' + error);
      if (Module['onSettingsStored']) Module['onSettingsStored'](!error);
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  Module['settingsSaved'] = writeBack;
})();

// While the tab is hidden the browser stops calling frames, so the game cannot silence itself:
// the sound stops here, and comes back with the tab.
document.addEventListener('visibilitychange', function () {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend();
  else audio.resume();
});
