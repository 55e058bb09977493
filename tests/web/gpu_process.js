// The GPU process of a Chromium the tests started, found by a mark on its
// browser process's command line, and the CPU it has spent so far.
'use strict';
const fs = require('fs');

function readProc(pid, file) {
  try { return fs.readFileSync(`/proc/${pid}/${file}`, 'utf8'); } catch (e) { return ''; }
}

// A switch that marks a browser started with it (Chromium ignores it headless).
function gpuMark() {
  return `--class=bubble-ark-${process.pid}-${Date.now()}`;
}

// CPU ticks (user + system, 1/100 s) of the GPU process of the browser whose
// command line holds `mark`; -1 when none is found.
function gpuProcessTicks(mark) {
  for (const d of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(d) || !readProc(d, 'cmdline').includes('--type=gpu-process')) continue;
    const stat = readProc(d, 'stat');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    // The browser's own process, or the launcher above it, holds the mark.
    for (let pid = f[1], up = 0; pid > 1 && up < 6; ++up) {
      if (readProc(pid, 'cmdline').includes(mark)) return Number(f[11]) + Number(f[12]);
      const s = readProc(pid, 'stat');
      pid = s ? s.slice(s.lastIndexOf(')') + 2).split(' ')[1] : 0;
    }
  }
  return -1;
}

module.exports = { gpuMark, gpuProcessTicks };
