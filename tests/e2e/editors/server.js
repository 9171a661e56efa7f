// Serves the editor pages, the installed packages (as /lib/) and the bundles
// made of them (as /bundle/) on loopback, on a port of the system's choosing
// (written to OUT/port), and takes each page's report into OUT/NAME.json.
// Nothing is fetched from anywhere else.
//
// Usage: node server.js PAGES-FOLDER NODE-MODULES-FOLDER BUNDLES-FOLDER OUT-FOLDER
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const [pages, modules, bundles, out] = process.argv.slice(2).map((p) => path.resolve(p));
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.woff': 'font/woff',
    '.woff2': 'font/woff2',
};

// The file a path names below root, or null when it would leave root.
function below(root, name) {
    const file = path.resolve(root, '.' + path.sep + name);
    return file.startsWith(root + path.sep) ? file : null;
}

const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    if (request.method === 'POST' && name.startsWith('/report/')) {
        const chunks = [];
        request.on('data', (chunk) => chunks.push(chunk));
        request.on('end', () => {
            const report = path.basename(name);
            fs.writeFileSync(path.join(out, report + '.json.part'), Buffer.concat(chunks));
            fs.renameSync(path.join(out, report + '.json.part'), path.join(out, report + '.json'));
            response.end('ok');
        });
        return;
    }
    let file = null;
    if (name.startsWith('/lib/'))
        file = below(modules, name.slice('/lib/'.length));
    else if (name.startsWith('/bundle/'))
        file = below(bundles, name.slice('/bundle/'.length));
    else if (name === '/clip.html')
        file = path.join(out, 'clip.html');
    else
        file = below(pages, name.slice(1));
    fs.readFile(file || '', (error, data) => {
        if (error) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
    });
});
server.listen(0, '127.0.0.1', () => {
    fs.writeFileSync(path.join(out, 'port.part'), String(server.address().port));
    fs.renameSync(path.join(out, 'port.part'), path.join(out, 'port'));
});
