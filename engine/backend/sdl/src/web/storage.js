// The page's lasting storage: the app's writable folder is kept in the browser's IndexedDB. Before the
// app starts, the stored copy is read back (a run dependency, so the game reads its save only once it is
// there); after each write the folder is written back. Where the browser refuses its storage (a private
// window, a quota), the app plays on in memory and its writes report the failure.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
    const dir = "/data";
    const storage = Module.orvelloStorage = {refused: "", syncing: false, again: false};
    FS.mkdir(dir);
    const refuse = (why) => {
        storage.refused = "the browser keeps nothing for this page (" + why + ")";
        console.warn("storage: " + storage.refused);
    };
    storage.sync = () => {
        if (storage.refused) return;
        if (storage.syncing) { storage.again = true; return; }
        storage.syncing = true;
        FS.syncfs(false, (error) => {
            storage.syncing = false;
            if (error) { refuse(String(error.message || error)); return; }
            if (storage.again) { storage.again = false; storage.sync(); }
        });
    };
    try {
        if (!window.indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, dir);
    } catch (error) {
        refuse(String(error.message || error));
        return;
    }
    addRunDependency("orvello-storage");
    FS.syncfs(true, (error) => {
        if (error) refuse(String(error.message || error));
        removeRunDependency("orvello-storage");
    });
    // Asks the browser not to clear the storage when space runs short; it may say no.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
});
