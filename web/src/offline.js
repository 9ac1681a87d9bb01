// Offline use of the site: registers the service worker that the build
// writes at the site's root (service-worker.js), which keeps every file of
// the site after one visit. The single file opened from file:// has no
// service worker (and needs none): there this does nothing.

/**
 * Registers the site's service worker when the browser offers one and the
 * page comes from a web server. Resolves to the registration, or null when
 * there is none (file://, no service workers, or the registration failed:
 * the page works all the same, only not offline).
 * @returns {Promise<ServiceWorkerRegistration | null>}
 */
export async function registerOffline() {
  if (typeof navigator === 'undefined' || !('serviceWorker' in navigator)) return null;
  if (!/^https?:$/.test(location.protocol)) return null;
  try {
    return await navigator.serviceWorker.register(new URL('../service-worker.js', import.meta.url));
  } catch (error) {
    console.warn('Kirvo Simulation will not work offline:', error);
    return null;
  }
}
