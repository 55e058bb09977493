// The GPU process of a Chromium started by the tests, found under its browser
// process, and the CPU it has spent so far.
'use strict';
const fs = require('fs');

// CPU ticks (user + system, 1/100 s) of the GPU process under a browser's
// process; -1 when none is found.
function gpuProcessTicks(browserPid) {
  const children = new Map();
  const stats = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(f[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
      stats.set(Number(d), Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  const todo = [browserPid];
  while (todo.length) {
    const pid = todo.pop();
    let cmd = '';
    try { cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch (e) { /* gone */ }
    if (cmd.includes('--type=gpu-process')) return stats.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return -1;
}

module.exports = { gpuProcessTicks };
