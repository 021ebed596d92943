// Drives the npm package officecrypto-tool for the DOCX encryption tests, as an encryptor and a
// decryptor we did not write:
//   node officecrypto.js encrypt IN OUT PASSWORD [standard]
//   node officecrypto.js decrypt-all PASSWORD OUT_FOLDER IN...
// The package is found through NODE_PATH (scripts/install-deps.sh installs it outside the
// sources). Exits with 1 and a line on standard error when a file fails.
'use strict';
const fs = require('fs');
const path = require('path');
const officeCrypto = require('officecrypto-tool');

async function main(args) {
  const [command, ...rest] = args;
  if (command === 'encrypt' && (rest.length === 3 || rest.length === 4)) {
    const [input, output, password, type] = rest;
    const options = {password};
    if (type === 'standard') options.type = 'standard';
    fs.writeFileSync(output, officeCrypto.encrypt(fs.readFileSync(input), options));
    return 0;
  }
  if (command === 'decrypt-all' && rest.length >= 2) {
    const [password, folder, ...inputs] = rest;
    let failed = 0;
    for (const input of inputs) {
      try {
        const plain = await officeCrypto.decrypt(fs.readFileSync(input), {password});
        fs.writeFileSync(path.join(folder, path.basename(input)), plain);
      } catch (error) {
        console.error(`${input}: ${error.message}`);
        failed = 1;
      }
    }
    return failed;
  }
  console.error('usage: officecrypto.js encrypt IN OUT PASSWORD [standard] | ' +
                'decrypt-all PASSWORD OUT_FOLDER IN...');
  return 2;
}

main(process.argv.slice(2)).then((code) => process.exit(code), (error) => {
  console.error(error.message);
  process.exit(1);
});
