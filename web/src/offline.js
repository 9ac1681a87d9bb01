// Offline use of the site: registers the service worker that the build
// writes at the site's root (service-worker.js), which keeps every file of
// the site after one visit. The single file opened from file:// has no
// service worker (and needs none): there this does nothing. Where the site
// cannot be kept, the page says so under the window, which works all the same.

/**
 * Registers the site's service worker when the browser offers one and the
 * page comes from a web server. Resolves to the registration, or null when
 * there is none (file://, no service workers, or the registration failed:
 * the page works all the same, only not offline, and says so).
 * @returns {Promise<ServiceWorkerRegistration | null>}
 */
export async function registerOffline() {
  if (typeof navigator === 'undefined') return null;
  if (!/^https?:$/.test(location.protocol)) return null;
  // Browsers start service workers only for pages over HTTPS or from this computer.
  if (!isSecureContext) {
    tell('This page will not work offline: browsers keep a site for use without the network only when it comes over ' +
      'HTTPS (or from this computer, as localhost). While online it works as usual.');
    return null;
  }
  try {
    if (!('serviceWorker' in navigator)) throw new Error('this browser has no service workers');
    return await navigator.serviceWorker.register(new URL('../service-worker.js', import.meta.url));
  } catch (error) {
    console.warn('Kirvo Simulation will not work offline:', error);
    tell('This browser could not keep the page for use without the network. While online it works as usual.');
    return null;
  }
}

/** Shows why the page will not work offline, in the note under the window. @param {string} text */
function tell(text) {
  const note = document.getElementById('offline-note');
  if (!note) return;
  note.textContent = text;
  note.hidden = false;
}
