// The page around the game: it checks that the browser can run it, fetches and checks the packed assets,
// hands the address's query to the program as its options, and tells the player in words when something
// is wrong, never with a blank canvas.
"use strict";
(() => {
  const status = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const notice = document.getElementById("notice");
  const page = window.orvelloPage = {state: "loading", errors: [], framesDone: false};

  const fail = (title, detail) => {
    page.state = "error";
    status.className = "error";
    status.hidden = false;
    status.querySelector("h1").textContent = title;
    statusText.textContent = detail;
  };
  let noticeTimer = 0;
  const tell = (text) => {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 8000);
  };

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("This browser cannot run Orvello", "It needs WebAssembly, which this browser does not offer or has switched off. " +
         "A current Chrome, Firefox, Safari or Edge runs it.");
    return;
  }

  // Without WebGL the game draws with its own software renderer: it plays, perhaps more slowly.
  let webGl = null;
  try { webGl = document.createElement("canvas").getContext("webgl"); } catch (e) {}
  if (!webGl) tell("This browser offers no WebGL: the game draws without it, which can be slower.");
  else if (webGl.getExtension("WEBGL_lose_context")) webGl.getExtension("WEBGL_lose_context").loseContext();

  // The query's options, as the program takes them: ?lang=de&start=e_nature:0 becomes --lang de --start e_nature:0.
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (["lang", "start", "renderer", "frames", "screenshot", "clock"].includes(key)) args.push("--" + key, value);
  }

  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };

  const damaged = "The game's files did not arrive whole";
  const fetchPack = async () => {
    const [manifest, data] = await Promise.all([fetch("orvello-pack.json"), fetch("orvello.data")]);
    if (!manifest.ok || !data.ok) throw new Error("the packed assets are missing from the server (HTTP " +
                                                  (manifest.ok ? data.status : manifest.status) + ")");
    const expected = await manifest.json();
    const bytes = new Uint8Array(await data.arrayBuffer());
    if (bytes.length !== expected.size || crc32(bytes) !== expected.crc32)
      throw new Error("the packed assets are damaged (" + bytes.length + " of " + expected.size + " bytes, or changed)");
    return bytes.buffer;
  };

  const load = (src) => new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(src + " could not be loaded"));
    document.body.appendChild(script);
  });

  const wordSetNotice = {
    en: "The word list could not be loaded; the game's own words still count.",
    ru: "Не удалось загрузить словарь; слова самой игры засчитываются.",
  };

  fetchPack().then((pack) => {
    window.Module = {
      arguments: args,
      canvas: document.getElementById("canvas"),
      getPreloadedPackage: () => pack,
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      setStatus: () => {},
      onRuntimeInitialized: () => {
        page.state = "running";
        status.hidden = true;
      },
      onAbort: (what) => fail("Orvello stopped", "Something went wrong inside the game (" + what + "). Reloading the page starts it again."),
      orvelloNotice: (kind) => {
        if (kind !== "fetch") return;
        const lang = (navigator.language || "en").slice(0, 2);
        tell(wordSetNotice[lang] || wordSetNotice.en);
      },
      orvelloFramesDone: () => { page.framesDone = true; },
    };
    return load("orvello-data.js").then(() => load("orvello.js"));
  }).catch((error) => fail(damaged, String(error.message || error) + ". Reloading the page may help."));

  // No page scroll, zoom or text selection while playing; the canvas takes every touch.
  for (const kind of ["touchmove", "gesturestart", "dblclick"])
    document.addEventListener(kind, (event) => event.preventDefault(), {passive: false});
  window.addEventListener("error", (event) => page.errors.push(String(event.message)));
})();
